// MainMenu: the window before play — a tap-to-play button, a settings button, the level caption and
// the level map. Tap-to-play reacts on the press (not the release) and opens the HUD, which closes
// the menu; the settings button opens the settings window once.
//
//   MainMenu::Instance->MapView->Initialize(level, startingLevels);
//   MainMenu::Instance->OpenAnimated();
//
// The game does not open it: it starts in the HUD (docs/DECISIONS.md). Cost: O(1) per click.
#pragma once

#include "platform/core/Event.h"
#include "ui/windows/UIWindow.h"

class HyperCasualButton;
class MapView;
class Text;

class MainMenu : public UIWindow {
public:
    static inline MainMenu* Instance = nullptr;

    HyperCasualButton* tapToPlayButton = nullptr; // scene data
    HyperCasualButton* settingsButton = nullptr;  // scene data
    Text* levelText = nullptr;                    // scene data
    ::MapView* MapView = nullptr;                 // scene data

    void UpdateLevel() {}

    void OnCreate() override;
    void OnDestroy() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    void OnTapToPlayButtonClick();
    void OnSettingsButtonClick();

    Connection tapToPlay, settings;
};
