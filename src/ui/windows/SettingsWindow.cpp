/*
 * Lets the player switch sound and vibration, open the tutorial popup and return to the HUD. A
 * toggle click goes to the controller alone; the icon follows when the controller's OnChanged
 * arrives in ShowSounds or ShowVibro, so the icons have one source. The OnChanged connections last
 * from creation to destruction, while the click connections are made in SignEvents and dropped in
 * RemoveEvents.
 */
#include "ui/windows/SettingsWindow.h"

#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "platform/ui/Image.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"
#include "ui/windows/TutorialPopupWindow.h"

namespace {
// Both the button and its icon field may be missing; the sprite is then ignored.
void ShowIcon(SettingsCasualButton* button, const Sprite& sprite) {
    if (button && button->IconField) button->IconField->sprite = sprite;
}
} // namespace

void SettingsWindow::OnCreate() {
    ModalWindow::OnCreate();
    // Subscribed here and not in SignEvents, so the icons also follow changes made while the
    // window is closed.
    soundChanged = SoundController::OnChanged.Subscribe([this](bool on) { ShowSounds(on); });
    vibroChanged = VibrationController::OnChanged.Subscribe([this](bool on) { ShowVibro(on); });
    // Controllers made before this window told no one.
    if (const VibrationController* v = VibrationController::Instance) ShowVibro(v->IsOn());
    if (const SoundController* s = SoundController::Instance) ShowSounds(s->IsOn());
}

void SettingsWindow::OnDestroy() {
    // The events are static and can outlive the window, and their listeners hold a pointer to it,
    // so they must be disconnected before it goes.
    soundChanged.Disconnect();
    vibroChanged.Disconnect();
    ModalWindow::OnDestroy();
}

void SettingsWindow::SignEvents() {
    closeClick.Disconnect();
    if (closeButton) closeClick = closeButton->onClicked.Subscribe([this] { OnClose(); });
    if (vibroButton) {
        // Two listeners on a toggle would flip it and flip it straight back, so the button is
        // emptied before the one listener is added.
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
            // The click listener stays connected, so the popup can be opened again without leaving
            // the settings.
            if (TutorialPopupWindow::Instance) TutorialPopupWindow::Instance->OpenAnimated();
        });
}

void SettingsWindow::RemoveEvents() {
    if (closeButton) closeButton->onClicked.Clear();
    closeClick.Disconnect();
    // The two toggles lose only this window's connections here; their buttons are cleared at the
    // next signing.
    vibroClick.Disconnect();
    soundsClick.Disconnect();
    if (tutorialButton) tutorialButton->onClicked.Clear();
    tutorialClick.Disconnect();
}

void SettingsWindow::OnClose() {
    if (HUD::Instance) HUD::Instance->OpenAnimated(); // closes this window: one open window at a time
    // Keeps further clicks during the closing animation from opening the HUD again; SignEvents
    // connects the button anew.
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

void SettingsWindow::ShowSounds(bool on) {
    if (on)
        DisplaySoundsOn();
    else
        DisplaySoundsOff();
}
void SettingsWindow::ShowVibro(bool on) {
    if (on)
        DisplayVibroOn();
    else
        DisplayVibroOff();
}
