// VibrationController: every haptic pulse of the game goes through here. It drops pulses that come
// sooner than `delay` after the last one and keeps the player's on/off choice ("isVibroEnabled").
//
//   VibrationController::Instance->TriggerLightImpact();
//
// Cost: a comparison per trigger; a subtraction per frame while a gap runs.
#pragma once

#include "platform/core/Component.h"
#include "platform/haptics/Haptics.h"

class VibrationController : public Component {
public:
    static inline VibrationController* Instance = nullptr;

    float delay = 0.05f;    // least seconds between two pulses (scene data may override)
    float currentDelay = 0; // seconds left before the next pulse may play
    bool IsVibroEnabled = true;

    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();
    void TriggerSuccess();
    void TriggerSelection();
    void TriggerWarning();
    void TriggerFailure();

    void ToggleVibro(); // saves the new state and shows it in the settings window
    void EnableVibro() { IsVibroEnabled = true; }
    void DisableVibro() { IsVibroEnabled = false; }
    void InitializeVibro();

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Trigger(HapticPreset preset);
};
