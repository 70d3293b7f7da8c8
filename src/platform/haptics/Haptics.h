// Haptics: the platform's haptic presets. The desktop build has no actuator: it logs each pulse at
// debug level and counts pulses per preset, so tests and run reports can read them. The browser
// build also plays each pulse through the browser's vibrate, where the device has one.
//
//   Haptics::Play(HapticPreset::LightImpact);
//   int64_t n = Haptics::PulseCount(HapticPreset::LightImpact);
//
// A preset requested again within the same frame is one pulse (an actuator cannot play it twice at
// once); different presets in one frame each play. Cost: a counter bump and one debug log line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

namespace Haptics {

inline constexpr int PresetCount = 7;
inline constexpr std::array<HapticPreset, PresetCount> AllPresets{
    HapticPreset::Selection,   HapticPreset::Success,      HapticPreset::Warning,    HapticPreset::Failure,
    HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact};

// Plays the preset now; a second request of the same preset in this frame is merged into the first.
void Play(HapticPreset preset);
// Pulses played since start (or the last ResetCounts).
int64_t PulseCount(HapticPreset preset);
void ResetCounts();
// Short lower-case name: "selection", "success", "warning", "failure", "light", "medium", "heavy".
std::string_view PresetName(HapticPreset preset);

} // namespace Haptics
