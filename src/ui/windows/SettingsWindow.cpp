#include "ui/windows/SettingsWindow.h"

#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "platform/ui/Image.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"
#include "ui/windows/TutorialPopupWindow.h"

namespace {
void ShowIcon(SettingsCasualButton* button, const Sprite& sprite) {
    if (button && button->IconField) button->IconField->sprite = sprite;
}
} // namespace

void SettingsWindow::OnCreate() {
    Instance = this;
    UIWindow::OnCreate();
    // The haptics and sound controllers loaded their settings before this window existed.
    if (const VibrationController* v = VibrationController::Instance) {
        if (v->IsVibroEnabled)
            DisplayVibroOn();
        else
            DisplayVibroOff();
    }
    if (const SoundController* s = SoundController::Instance) {
        if (s->IsEnabled())
            DisplaySoundsOn();
        else
            DisplaySoundsOff();
    }
}

void SettingsWindow::OnDestroy() {
    UIWindow::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void SettingsWindow::Open() {
    if (UI::Instance) UI::Instance->ShowDimmer();
}

void SettingsWindow::Close() {
    if (UI::Instance) UI::Instance->HideDimmer();
}

void SettingsWindow::SignEvents() {
    closeClick.Disconnect();
    if (closeButton) closeClick = closeButton->onClicked.Subscribe([this] { OnClose(); });
    if (vibroButton) {
        vibroButton->onClicked.Clear();
        vibroClick = vibroButton->onClicked.Subscribe([] {
            if (VibrationController* v = VibrationController::Instance) v->ToggleVibro();
        });
    }
    if (soundsButton) {
        soundsButton->onClicked.Clear();
        soundsClick = soundsButton->onClicked.Subscribe([] {
            if (SoundController* s = SoundController::Instance) s->ToggleSound();
        });
    }
    tutorialClick.Disconnect();
    if (tutorialButton)
        tutorialClick = tutorialButton->onClicked.Subscribe([] {
            if (TutorialPopupWindow::Instance) TutorialPopupWindow::Instance->OpenAnimated();
        });
}

void SettingsWindow::RemoveEvents() {
    if (closeButton) closeButton->onClicked.Clear();
    closeClick.Disconnect();
    vibroClick.Disconnect();
    soundsClick.Disconnect();
    if (tutorialButton) tutorialButton->onClicked.Clear();
    tutorialClick.Disconnect();
}

void SettingsWindow::OnClose() {
    if (HUD::Instance) HUD::Instance->OpenAnimated(); // closes this window: one open window at a time
    closeClick.Disconnect();
}

void SettingsWindow::DisplaySoundsOn() {
    ShowIcon(soundsButton, soundsOn);
}
void SettingsWindow::DisplaySoundsOff() {
    ShowIcon(soundsButton, soundsOff);
}
void SettingsWindow::DisplayVibroOn() {
    ShowIcon(vibroButton, vibroOn);
}
void SettingsWindow::DisplayVibroOff() {
    ShowIcon(vibroButton, vibroOff);
}
