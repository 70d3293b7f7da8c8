// Shared set-up for effect tests: a scene, a clean clock, and a still world-space burst system whose
// particles mark where and how often it was played.
#pragma once

#include "../e2e/Play.h"
#include "TestState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

struct EffectsFixture : ::testing::Test {
    static constexpr float Dt = 1 / 60.f;
    static constexpr int BurstSize = 2;

    EffectsFixture() {
        ResetProcessState();
        Random::Seed(3);
    }
    ~EffectsFixture() override { ResetProcessState(); }

    // One burst of BurstSize per Play, at the object's position, kept for the whole test.
    static ParticleSystem* AddMarkerSystem(GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 1;
        ps->simulationSpace = SimulationSpace::World;
        ps->shape.type = EmitterShapeType::Point;
        ps->startSpeed = 0;
        ps->startLifetime = 1000;
        ps->emission = {.rateOverTime = 0, .bursts = {{.time = 0, .count = BurstSize}}};
        return ps;
    }
    // Where each play happened, oldest first (nothing dies, so particles stay in birth order).
    static std::vector<glm::vec3> PlayPoints(const ParticleSystem& ps) {
        std::vector<glm::vec3> out;
        auto all = ps.Particles();
        for (size_t i = 0; i < all.size(); i += BurstSize)
            out.push_back(all[i].position);
        return out;
    }
    void Frame() { play::Frames(scene, 1, Dt); }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += Dt)
            Frame();
    }

    Scene scene;
};
