// SettingsWindow: the modal settings card — the vibration toggle (its icon shows the state), the
// tutorial popup and the way back to the HUD (opening the HUD closes this window).
//
//   SettingsWindow::Instance->OpenAnimated();    // the HUD's settings button
//
// The sound toggle has its button and sprites here but no listener: it is wired, and built in the
// scene, once the game plays sound. Cost: nothing per frame.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Sprite.h"
#include "ui/windows/UIWindow.h"

class HyperCasualButton;
class SettingsCasualButton;

class SettingsWindow : public UIWindow {
public:
    static inline SettingsWindow* Instance = nullptr;

    // Scene data.
    HyperCasualButton* closeButton = nullptr;
    HyperCasualButton* tutorialButton = nullptr;
    SettingsCasualButton* soundsButton = nullptr; // none until the game has sound
    SettingsCasualButton* vibroButton = nullptr;
    Sprite soundsOn, soundsOff, vibroOn, vibroOff;

    void OnClose();
    void DisplaySoundsOn();
    void DisplaySoundsOff();
    void DisplayVibroOn();
    void DisplayVibroOff();

    void OnCreate() override;
    void OnDestroy() override;
    void Open() override;
    void Close() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    Connection closeClick, vibroClick, tutorialClick;
};
