// SoundController: every sound of the game goes through here. It synthesises the sounds on creation,
// keeps the player's on/off choice ("isSoundEnabled", default on; a SettingToggle) and plays nothing
// while it is off.
//
//   SoundController::Play(GameSound::Coin);                // no-op without a controller
//   SoundController::Instance->ToggleSound();              // the settings window's sound button
//
// Cost: a flag test and Audio::Play per sound.
#pragma once

#include "effects/GameSounds.h"
#include "effects/SettingToggle.h"

#include <cstdint>

class SoundController : public SettingToggle<SoundController> {
public:
    SoundController() : SettingToggle("isSoundEnabled") {}

    void ToggleSound() { Toggle(); }

    // `pitchJitter` varies the pitch by up to that share either way, so repeats do not sound alike.
    void PlaySound(GameSound sound, float volume = 1, float pitchJitter = 0);
    static void Play(GameSound sound, float volume = 1, float pitchJitter = 0) {
        if (Instance) Instance->PlaySound(sound, volume, pitchJitter);
    }

    void OnCreate() override;

protected:
    void Switched(bool on) override; // silences what is playing when switched off

private:
    uint32_t jitter_ = 0x2545f491u; // its own sequence: sounds never shift the game's random draws
};
