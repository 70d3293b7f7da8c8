/*
 * Turns the named triggers into haptic pulses through one gate, Trigger, which checks the on/off
 * choice and a countdown. A pulse that plays restarts the countdown, and Update runs it down each
 * frame. The choice is loaded on creation and mirrored to the settings window.
 */
#include "effects/VibrationController.h"

#include "platform/core/Time.h"
#include "platform/save/SaveStore.h"
#include "ui/windows/SettingsWindow.h"

namespace {
constexpr const char* EnabledKey = "isVibroEnabled";

void Display(bool on) {
    SettingsWindow* settings = SettingsWindow::Instance;
    if (!settings) return; // it shows the state itself when it is created later
    if (on)
        settings->DisplayVibroOn();
    else
        settings->DisplayVibroOff();
}
} // namespace

void VibrationController::OnCreate() {
    Instance = this;
    InitializeVibro();
}

void VibrationController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VibrationController::InitializeVibro() {
    IsVibroEnabled = SaveStore::Load(EnabledKey, true);
    Display(IsVibroEnabled);
}

void VibrationController::Update() {
    // May end slightly below zero, which Trigger treats as ready. A gap of 0.05 with frames of
    // 0.02 leaves 0.03, 0.01, then -0.01, so the third update opens the gate.
    if (currentDelay > 0) currentDelay -= Time::DeltaTime();
}

// Unlike EnableVibro and DisableVibro, which only set the flag, this also shows and saves it.
void VibrationController::ToggleVibro() {
    IsVibroEnabled = !IsVibroEnabled;
    Display(IsVibroEnabled);
    SaveStore::Save(EnabledKey, IsVibroEnabled);
}

// A pulse refused during the gap is dropped, not delayed.
void VibrationController::Trigger(HapticPreset preset) {
    if (!IsVibroEnabled || currentDelay > 0) return;
    Haptics::Play(preset);
    currentDelay = delay;
}

void VibrationController::TriggerLightImpact() {
    Trigger(HapticPreset::LightImpact);
}
void VibrationController::TriggerMediumImpact() {
    Trigger(HapticPreset::MediumImpact);
}
void VibrationController::TriggerHeavyImpact() {
    Trigger(HapticPreset::HeavyImpact);
}
void VibrationController::TriggerSuccess() {
    Trigger(HapticPreset::Success);
}
void VibrationController::TriggerSelection() {
    Trigger(HapticPreset::Selection);
}
void VibrationController::TriggerWarning() {
    Trigger(HapticPreset::Warning);
}
void VibrationController::TriggerFailure() {
    Trigger(HapticPreset::Failure);
}
