/*
 * Counts haptic pulses per preset and, in a web build, also asks the browser to vibrate. Play
 * finds the preset's slot, lets through at most one pulse per preset and frame, records it and
 * then starts the vibration. In other builds the count and the debug log line are the whole
 * effect, so PulseCount does not depend on the device.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's vibrate, where it exists. Browsers refuse it (with a console complaint) until the
// player has touched the page, so it waits for that.
EM_JS(void, JlVibrate, (const int* pattern, int count), {
    if (!navigator.vibrate || (navigator.userActivation && !navigator.userActivation.hasBeenActive)) return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
#endif

namespace {
struct PresetState {
    int64_t pulses = 0;
    // Frame counts start at 0, so -1 lets a preset play even before the first BeginFrame.
    int64_t lastFrame = -1;
};
std::array<PresetState, Haptics::PresetCount>& States() {
    static std::array<PresetState, Haptics::PresetCount> states{};
    return states;
}
size_t IndexOf(HapticPreset p) {
    const auto i = static_cast<size_t>(p);
    // An out-of-range value falls back to slot 0 instead of indexing past the array.
    return i < Haptics::PresetCount ? i : 0;
}

#ifdef __EMSCRIPTEN__
// Vibration patterns in ms (on, off, on, ...): taps for impacts, short rhythms for outcomes.
void Vibrate(HapticPreset preset) {
    // Success buzzes for 18 ms, rests for 60 and buzzes for 28. The count passed with each array
    // must equal its length, because JlVibrate copies that many ints from the heap.
    static constexpr int Selection[] = {8}, Light[] = {12}, Medium[] = {22}, Heavy[] = {40},
                         Success[] = {18, 60, 28}, Warning[] = {30, 80, 30}, Failure[] = {40, 60, 40, 60, 40};
    switch (preset) {
    case HapticPreset::Selection:
        return JlVibrate(Selection, 1);
    case HapticPreset::Success:
        return JlVibrate(Success, 3);
    case HapticPreset::Warning:
        return JlVibrate(Warning, 3);
    case HapticPreset::Failure:
        return JlVibrate(Failure, 5);
    case HapticPreset::LightImpact:
        return JlVibrate(Light, 1);
    case HapticPreset::MediumImpact:
        return JlVibrate(Medium, 1);
    case HapticPreset::HeavyImpact:
        return JlVibrate(Heavy, 1);
    }
}
#endif
} // namespace

namespace Haptics {

void Play(HapticPreset preset) {
    PresetState& s = States()[IndexOf(preset)];
    const int64_t frame = Time::FrameCount();
    // Several impacts in one frame count as a single pulse, while a different preset can still
    // play in that frame.
    if (s.lastFrame == frame) return;
    s.lastFrame = frame;
    s.pulses++;
    Log::Debug("haptic pulse: ", PresetName(preset));
#ifdef __EMSCRIPTEN__
    Vibrate(preset);
#endif
}

int64_t PulseCount(HapticPreset preset) {
    return States()[IndexOf(preset)].pulses;
}

void ResetCounts() {
    // This clears lastFrame as well, so a preset that already played in this frame can play again.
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
