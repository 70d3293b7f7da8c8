// MainMenu: the window between levels — a tap-to-play button, a settings button, the level caption
// and the level map. Tap-to-play reacts on the press (not the release): when the level is complete it
// starts the next one (LevelController::StartNextLevel), then opens the HUD, which closes the menu;
// the settings button opens the settings window once.
//
//   MainMenu::Instance->ShowLevel(level);   // caption and map with `level` current, then opens
//
// The game starts in the HUD; the menu opens after a completed level (docs/DECISIONS.md).
// Cost: the map's items are rebuilt per ShowLevel; O(1) per click.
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
    // The caption and the map with `level` (from 1) current, then opens animated.
    void ShowLevel(int level);

    void OnCreate() override;
    void OnDestroy() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    void OnTapToPlayButtonClick();
    void OnSettingsButtonClick();

    Connection tapToPlay, settings;
};
