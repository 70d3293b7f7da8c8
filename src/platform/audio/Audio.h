// Audio: the process-wide sound service — one mixer (Mixer.h) and the device it plays through.
//
//   Audio::SoundId coin = Audio::Register("coin", SynthesisedCoin(), {.volume = 0.5f});
//   Audio::Play(coin, 1, 1.05f);
//   int64_t n = Audio::PlayCount(coin);   // plays that started (tests, the run report)
//   Audio::SetMuted(true);
//
// Without an open device nothing is mixed: plays are counted (unless muted) and start no voice.
// Every call comes from the frame thread; the device's lock guards the mixer against its callback.
// Cost: Play scans the voices (32) under the device lock.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Audio {

using SoundId = int;

// Set-up: a name registered again gives its first id.
SoundId Register(std::string_view name, AudioClip clip, SoundSettings settings = {});
SoundId Find(std::string_view name); // -1 when unknown
int SoundCount();
std::string_view SoundName(SoundId id);

bool Play(SoundId id, float volume = 1, float pitch = 1);
void StopAll();
void SetMasterVolume(float volume);
float MasterVolume();
void SetMuted(bool muted);
bool IsMuted();

int64_t PlayCount(SoundId id);
int64_t DroppedCount(SoundId id); // plays refused: the sound's voice limit, or every voice busy
void ResetCounts();

// Replaces the device (the old one closes first); null closes it.
void Open(std::unique_ptr<AudioDevice> device);
void Close();
bool HasDevice();
const char* DeviceName(); // "none" without one
bool IsHeard();           // a device that plays aloud is open
void Advance(float seconds);

// For devices: the mixer their callback pulls from.
Mixer& GetMixer();

} // namespace Audio
