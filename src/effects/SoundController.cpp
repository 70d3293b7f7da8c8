/*
 * Restores the saved on/off choice, gates every PlaySound call on it and mirrors it to the
 * settings window. OnCreate registers the sounds first, so their ids are ready before one is
 * played. SetEnabled is the single path that changes and saves the choice.
 */
#include "effects/SoundController.h"

#include "platform/save/SaveStore.h"
#include "ui/windows/SettingsWindow.h"

namespace {
constexpr const char* EnabledKey = "isSoundEnabled";

void Display(bool on) {
    SettingsWindow* settings = SettingsWindow::Instance;
    if (!settings) return; // it shows the state itself when it is created later
    if (on)
        settings->DisplaySoundsOn();
    else
        settings->DisplaySoundsOff();
}
} // namespace

void SoundController::OnCreate() {
    Instance = this;
    GameSounds::Register();
    InitializeSound();
}

void SoundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundController::InitializeSound() {
    IsSoundEnabled = SaveStore::Load(EnabledKey, true);
    Display(IsSoundEnabled);
}

void SoundController::SetEnabled(bool enabled) {
    IsSoundEnabled = enabled;
    if (!enabled) Audio::StopAll();
    Display(enabled);
    SaveStore::Save(EnabledKey, enabled);
}

void SoundController::PlaySound(GameSound sound, float volume, float pitchJitter) {
    if (!IsSoundEnabled) return;
    float pitch = 1;
    if (pitchJitter > 0) {
        // A xorshift step; starting from a nonzero state, it never reaches zero and gets stuck.
        jitter_ ^= jitter_ << 13;
        jitter_ ^= jitter_ >> 17;
        jitter_ ^= jitter_ << 5;
        // Dropping 8 bits leaves 24, which a float holds exactly, so u stays below 1. A jitter of
        // 0.15 gives pitches from 0.85 to 1.15.
        const float u = static_cast<float>(jitter_ >> 8) / 16777216.f; // [0, 1)
        pitch += pitchJitter * (2 * u - 1);
    }
    Audio::Play(GameSounds::Id(sound), volume, pitch);
}
