/*
 * Gates haptic pulses behind the on/off choice and one countdown shared by all presets, so a light
 * impact can swallow a warning that follows at once. Trigger starts the countdown and Update runs
 * it down.
 */
#include "effects/VibrationController.h"

#include "platform/core/Time.h"

void VibrationController::Update() {
    if (currentDelay > 0) currentDelay -= Time::DeltaTime();
}

// A pulse refused during the gap is dropped, not delayed.
void VibrationController::Trigger(HapticPreset preset) {
    // With delay 0.05 and frames of 0.02 s, the gap reopens on the third Update.
    if (!IsOn() || currentDelay > 0) return;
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
