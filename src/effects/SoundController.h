// SoundController: every sound of the game goes through here. It synthesises the sounds on creation,
// keeps the player's on/off choice ("isSoundEnabled", default on) and plays nothing while it is off.
//
//   SoundController::Play(GameSound::Coin);                // no-op without a controller
//   SoundController::Instance->SetEnabled(false);          // the settings window's sound button
//
// The settings window shows the state (its DisplaySoundsOn / Off), also when it is created later.
// Cost: a flag test and Audio::Play per sound.
#pragma once

#include "effects/GameSounds.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <functional>

class SoundController : public Component {
public:
    static inline SoundController* Instance = nullptr;

    bool IsSoundEnabled = true;

    bool IsEnabled() const { return IsSoundEnabled; }
    // Saves the choice at once, shows it, and silences what is playing when switched off.
    void SetEnabled(bool enabled);
    void ToggleSound() { SetEnabled(!IsSoundEnabled); }
    void InitializeSound();

    // `pitchJitter` varies the pitch by up to that share either way, so repeats do not sound alike.
    void PlaySound(GameSound sound, float volume = 1, float pitchJitter = 0);
    static void Play(GameSound sound, float volume = 1, float pitchJitter = 0) {
        if (Instance) Instance->PlaySound(sound, volume, pitchJitter);
    }

    void OnCreate() override;
    void OnDestroy() override;

private:
    uint32_t jitter_ = 0x2545f491u; // its own sequence: sounds never shift the game's random draws
};
