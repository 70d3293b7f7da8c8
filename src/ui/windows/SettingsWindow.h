// SettingsWindow: the modal settings card — the sound and vibration toggles (their icons show the
// state), the language (English or Chinese, kept in the preferences), the tutorial popup and the way back to
// the HUD (opening the HUD closes this window).
//
//   SettingsWindow::Instance->OpenAnimated();    // the HUD's settings button
//
// Cost: nothing per frame.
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
    HyperCasualButton* languageButton = nullptr; // switches to the other language
    SettingsCasualButton* soundsButton = nullptr;
    SettingsCasualButton* vibroButton = nullptr;
    Sprite soundsOn, soundsOff, vibroOn, vibroOff;

    void OnClose();
    static void SwitchLanguage();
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
    Connection closeClick, vibroClick, soundsClick, tutorialClick, languageClick;
};
