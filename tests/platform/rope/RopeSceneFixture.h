// A scene with physics and a rope world, driven by the real frame loop, for the rope component tests.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "../physics/PhysicsFixture.h"
#include "platform/rope/scene/Rope.h"
#include "platform/rope/scene/RopeWorld.h"

struct RopeSceneFixture : PhysicsFixture {
    RopeWorld& ropes = RopeWorld::For(scene);
    std::vector<RopeContact> contacts; // of the last step
    int reports = 0;
    ScopedConnection listening = ropes.Simulation().ContactsReported.Subscribe(
        [this](const RopeSimulation&, std::span<const RopeContact> c) {
            contacts.assign(c.begin(), c.end());
            ++reports;
        });

    Rope* MakeRope(const char* name, glm::vec3 from, glm::vec3 to, int particles) {
        auto* rope = scene.CreateObject(name)->AddComponent<Rope>();
        rope->SetStraight(from, to, particles);
        return rope;
    }

    glm::vec3 ParticleOf(Rope& rope, int indexInRope) const {
        const int p = rope.Actor()->SimulationIndex(indexInRope);
        return glm::vec3(ropes.Simulation().ParticlePositions()[size_t(p)]);
    }

    float LowestY(Rope& rope) const {
        float lowest = 1e30f;
        for (int i = 0; i < rope.Actor()->ParticleSlotCount(); ++i)
            if (rope.Actor()->SimulationIndex(i) >= 0) lowest = std::min(lowest, ParticleOf(rope, i).y);
        return lowest;
    }

    // Contacts of the last step that touch (distance below 0.01) the collider at `index`.
    int TouchesOf(int index) const {
        return int(std::count_if(contacts.begin(), contacts.end(), [&](const RopeContact& c) {
            return c.colliderIndex == index && c.distance < 0.01f;
        }));
    }
};
