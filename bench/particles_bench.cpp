// Cost of one particle step with the pool full: gravity, curves and retire/rebirth at a steady rate.
// World and local space side by side (local turns gravity into the emitter's frame once per step).
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

namespace {

void Step(benchmark::State& state, SimulationSpace space) {
    Log::SetQuiet(true);
    Random::Seed(1);
    Scene scene;
    ParticleSystem* ps = nullptr;
    {
        Scene::BuildScope build(scene);
        ps = scene.CreateObject("ps")->AddComponent<ParticleSystem>();
        const int n = static_cast<int>(state.range(0));
        ps->playOnAwake = false;
        ps->maxParticles = n;
        ps->simulationSpace = space;
        ps->startLifetime = {1, 2};
        ps->emission.rateOverTime = static_cast<float>(n); // keeps the pool about full
        ps->gravityModifier = 0.5f;
        ps->sizeOverLifetime = ParticleCurve::Linear(1, 0);
        ps->alphaOverLifetime.keys = {{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}};
    }
    ps->Play();
    for (int i = 0; i < 180; ++i)
        ps->Simulate(1 / 60.f); // warm: the pool is full
    for (auto _ : state) {
        ps->Simulate(1 / 60.f);
        benchmark::DoNotOptimize(ps->Particles().data());
    }
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}

void World(benchmark::State& s) {
    Step(s, SimulationSpace::World);
}
void Local(benchmark::State& s) {
    Step(s, SimulationSpace::Local);
}
BENCHMARK(World)->Arg(1000)->Arg(10000);
BENCHMARK(Local)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
