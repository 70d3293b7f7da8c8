// SettingsWindow: the modal settings card — the sound and vibration toggles (their icons show the
// controllers' state: it listens to their OnChanged from its creation), the tutorial popup and the
// way back to the HUD (opening the HUD closes this window).
//
//   SettingsWindow::Instance->OpenAnimated();    // the HUD's settings button
//
// Cost: nothing per frame.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Sprite.h"
#include "ui/windows/ModalWindow.h"

class HyperCasualButton;
class SettingsCasualButton;

class SettingsWindow : public ModalWindow<SettingsWindow> {
public:
    // Scene data.
    HyperCasualButton* closeButton = nullptr;
    HyperCasualButton* tutorialButton = nullptr;
    SettingsCasualButton* soundsButton = nullptr;
    SettingsCasualButton* vibroButton = nullptr;
    Sprite soundsOn, soundsOff, vibroOn, vibroOff;

    void OnClose();
    void DisplaySoundsOn();
    void DisplaySoundsOff();
    void DisplayVibroOn();
    void DisplayVibroOff();

    void OnCreate() override;
    void OnDestroy() override;
    void SignEvents() override;
    void RemoveEvents() override;

private:
    void ShowSounds(bool on);
    void ShowVibro(bool on);

    Connection closeClick, vibroClick, soundsClick, tutorialClick;
    Connection soundChanged, vibroChanged;
};
