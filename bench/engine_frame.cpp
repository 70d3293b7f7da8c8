// One engine frame under load: 10 000 updating components, 1 000 running routines, 1 000 tweens.
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.f * Time::DeltaTime(); }
};

struct Pulser : Component {
    int beats = 0;
    Routine Pulse() {
        // The routine has no exit, so each Pulser stays alive and is resumed frame after frame for
        // the whole measurement.
        for (;;) {
            ++beats;
            co_await NextFrame{};
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Time::Reset();
    Tweens::KillAll();
    // Declared outside the scene block because the tween lambdas write into it by reference. Those
    // tweens loop forever, so the final KillAll has to run before this vector goes away.
    std::vector<float> values(1000);
    {
        Scene scene;
        for (int i = 0; i < 10000; ++i)
            scene.CreateObject("spinner")->AddComponent<Spinner>();
        for (int i = 0; i < 1000; ++i) {
            auto* p = scene.CreateObject("pulser")->AddComponent<Pulser>();
            p->StartRoutine(p->Pulse());
        }
        for (size_t i = 0; i < values.size(); ++i)
            Tweens::FromTo<float>(
                0, 1, [&values, i](float v) { values[i] = v; }, 1.f)
                .SetLoops(-1, LoopType::Yoyo);
        // This first tick runs outside the timed loop, so one-time start work is not averaged into
        // the per-frame figure.
        scene.Tick(1 / 60.f); // start pass
        for (auto _ : state) {
            scene.Tick(1 / 60.f);
            scene.EndFrame();
        }
        benchmark::DoNotOptimize(values.data());
    }
    Tweens::KillAll();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
