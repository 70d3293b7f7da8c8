/*
 * Shows the level caption and map between levels, and turns the two buttons into the start of play
 * or the settings window. ShowLevel fills in the contents before it starts the opening. A tap
 * moves on from a completed level first and opens the HUD after that, so the HUD comes up with the
 * next level already started.
 */
#include "ui/windows/MainMenu.h"

#include "core/LevelController.h"
#include "core/LevelsGenerator.h"
#include "platform/ui/Text.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/MapView.h"
#include "ui/windows/HUD.h"
#include "ui/windows/SettingsWindow.h"

#include <string>

void MainMenu::OnCreate() {
    Instance = this;
    UIWindow::OnCreate();
}

void MainMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    UIWindow::OnDestroy();
}

void MainMenu::SignEvents() {
    if (tapToPlayButton)
        tapToPlay = tapToPlayButton->OnClickDown.Subscribe([this] { OnTapToPlayButtonClick(); });
    if (settingsButton) settings = settingsButton->onClicked.Subscribe([this] { OnSettingsButtonClick(); });
}

void MainMenu::RemoveEvents() {
    if (tapToPlayButton) tapToPlayButton->OnClickDown.Clear();
    if (settingsButton) settingsButton->onClicked.Clear();
}

void MainMenu::ShowLevel(int level) {
    if (levelText) levelText->SetText("Level " + std::to_string(level));
    const LevelsGenerator* generator = LevelsGenerator::Instance;
    // Without a generator the map is given 0 starting levels.
    if (MapView) MapView->Initialize(level, generator ? generator->StartingLevelPrefabsCount() : 0);
    OpenAnimated();
}

// One press starts play; the listener goes until the menu is opened again.
void MainMenu::OnTapToPlayButtonClick() {
    tapToPlay.Disconnect();
    // A level that is not complete is left as it is, and the tap then only leads to the HUD.
    if (LevelController* controller = LevelController::Instance; controller && controller->IsLevelComplete())
        controller->StartNextLevel();
    if (HUD::Instance) HUD::Instance->OpenAnimated();
}

void MainMenu::OnSettingsButtonClick() {
    if (SettingsWindow::Instance) SettingsWindow::Instance->OpenAnimated();
    // One click per signing: the button opens the settings again only after SignEvents has run
    // once more.
    settings.Disconnect();
}
