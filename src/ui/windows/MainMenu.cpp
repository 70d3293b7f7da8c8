/*
 * Routes the menu's two buttons to the HUD and the settings window. Each handler cuts its own
 * connection, so a button works once per SignEvents call.
 */
#include "ui/windows/MainMenu.h"

#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"
#include "ui/windows/SettingsWindow.h"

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

// Empties both events whole, so listeners added by other code go as well.
void MainMenu::RemoveEvents() {
    if (tapToPlayButton) tapToPlayButton->OnClickDown.Clear();
    if (settingsButton) settingsButton->onClicked.Clear();
}

// One press starts play; the listener goes until the menu is opened again.
void MainMenu::OnTapToPlayButtonClick() {
    // Cut before the HUD opens, so the handler is already detached while OpenAnimated runs.
    tapToPlay.Disconnect();
    if (HUD::Instance) HUD::Instance->OpenAnimated();
}

void MainMenu::OnSettingsButtonClick() {
    if (SettingsWindow::Instance) SettingsWindow::Instance->OpenAnimated();
    settings.Disconnect();
}
