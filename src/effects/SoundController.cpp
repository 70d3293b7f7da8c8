/*
 * Plays game sounds while the player's choice is on and silences running voices when it goes off.
 */
#include "effects/SoundController.h"

#include "platform/audio/Audio.h"

void SoundController::OnCreate() {
    GameSounds::Register();
    SettingToggle::OnCreate();
}

void SoundController::Switched(bool on) {
    if (!on) Audio::StopAll();
}

void SoundController::PlaySound(GameSound sound, float volume, float pitchJitter) {
    if (!IsOn()) return;
    float pitch = 1;
    if (pitchJitter > 0) {
        // Xorshift never reaches zero from a nonzero seed; a zero state would pin every pitch at 1
        // - pitchJitter.
        jitter_ ^= jitter_ << 13;
        jitter_ ^= jitter_ >> 17;
        jitter_ ^= jitter_ << 5;
        const float u = static_cast<float>(jitter_ >> 8) / 16777216.f; // [0, 1)
        pitch += pitchJitter * (2 * u - 1);
    }
    Audio::Play(GameSounds::Id(sound), volume, pitch);
}
