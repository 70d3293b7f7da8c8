// The mixer's cost per second of audio: 48 000 stereo frames mixed in the device's 1024-frame buffers
// with 0, 8 and 32 (all) voices busy, at pitch 1 and at a pitch that needs interpolation. A voice that
// ends is started again between buffers, so the voices stay busy. The goal: under 1 % of one core,
// i.e. under 10 ms per second of audio (the time shown is per second of audio).
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const float pitch = state.range(1) ? 1.13f : 1.f;
    Mixer mixer;
    AudioClip tone;
    tone.samples.resize(Mixer::SampleRate / 2);
    for (size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = 0.02f * std::sin(0.05f * static_cast<float>(i));
    const int id = mixer.AddSound("tone", tone, {.volume = 1, .maxVoices = Mixer::MaxVoices});
    std::vector<float> buffer(1024 * Mixer::Channels);
    for (auto _ : state) {
        for (int frames = 0; frames < Mixer::SampleRate; frames += 1024) {
            while (mixer.ActiveVoices() < voices)
                mixer.Play(id, 1, pitch);
            mixer.Mix(buffer.data(), 1024);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MixOneSecond)
    ->ArgsProduct({{0, 8, 32}, {0, 1}})
    ->ArgNames({"voices", "interpolated"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
