// VibrationController: every haptic pulse of the game goes through here. It drops pulses that come
// sooner than `delay` after the last one and keeps the player's on/off choice ("isVibroEnabled",
// default on; a SettingToggle).
//
//   VibrationController::Instance->TriggerLightImpact();
//
// Cost: a comparison per trigger; a subtraction per frame while a gap runs.
#pragma once

#include "effects/SettingToggle.h"
#include "platform/haptics/Haptics.h"

class VibrationController : public SettingToggle<VibrationController> {
public:
    VibrationController() : SettingToggle("isVibroEnabled") {}

    float delay = 0.05f;    // least seconds between two pulses (scene data may override)
    float currentDelay = 0; // seconds left before the next pulse may play

    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();
    void TriggerSuccess();
    void TriggerSelection();
    void TriggerWarning();
    void TriggerFailure();

    void ToggleVibro() { Toggle(); }
    // The flag only: neither saved nor shown.
    void EnableVibro() { on = true; }
    void DisableVibro() { on = false; }

    void Update() override;

private:
    void Trigger(HapticPreset preset);
};
