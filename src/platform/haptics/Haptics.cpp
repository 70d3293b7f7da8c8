#include "platform/haptics/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
struct PresetState {
    int64_t pulses = 0;
    int64_t lastFrame = -1;
};
std::array<PresetState, Haptics::PresetCount>& States() {
    static std::array<PresetState, Haptics::PresetCount> states{};
    return states;
}
size_t IndexOf(HapticPreset p) {
    const auto i = static_cast<size_t>(p);
    return i < Haptics::PresetCount ? i : 0;
}
} // namespace

namespace Haptics {

void Play(HapticPreset preset) {
    PresetState& s = States()[IndexOf(preset)];
    const int64_t frame = Time::FrameCount();
    if (s.lastFrame == frame) return;
    s.lastFrame = frame;
    s.pulses++;
    Log::Debug("haptic pulse: ", PresetName(preset));
}

int64_t PulseCount(HapticPreset preset) {
    return States()[IndexOf(preset)].pulses;
}

void ResetCounts() {
    States() = {};
}

std::string_view PresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "selection";
    case HapticPreset::Success:
        return "success";
    case HapticPreset::Warning:
        return "warning";
    case HapticPreset::Failure:
        return "failure";
    case HapticPreset::LightImpact:
        return "light";
    case HapticPreset::MediumImpact:
        return "medium";
    case HapticPreset::HeavyImpact:
        return "heavy";
    }
    return "light";
}

} // namespace Haptics
