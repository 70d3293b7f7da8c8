/*
 * Checks that the rope simulation gives bit-identical results. One test drives three ropes through
 * a fixed script of growing, tearing, eating and stepping, folds the end state into a 64-bit hash,
 * and compares two runs within one process. The script depends only on the step number and the
 * simulation's own state, so differing hashes mean something else leaked in. The other test
 * recomputes velocities from the particle pool and compares their bits.
 */
#include <bit>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "RopeTestRopes.h"
#include "platform/rope/RopeCursor.h"

namespace {

// Folds the value in a byte at a time, lowest first. A zero byte still costs a multiplication, so
// both the order and the number of values fed in affect the result.
uint64_t Mix(uint64_t hash, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        hash = (hash ^ ((value >> (8 * i)) & 0xffu)) * 1099511628211ull; // FNV-1a
    return hash;
}

// Three extruding ropes over a moving box, with tears, eaten particles and slot reuse along the way.
uint64_t RunAndHash() {
    // Simulation, ropes and cursors are declared in this order because locals are destroyed in
    // reverse, and each is built on the one before.
    RopeSimulation sim;
    const int box =
        sim.AddCollider({RopeColliderKind::Box, {0.0f, -1.0f, 0.0f}, {1, 0, 0, 0}, {3.0f, 0.2f, 1.0f}});
    sim.AddCollider({RopeColliderKind::Capsule, {0.3f, -0.4f, 0.0f}, {1, 0, 0, 0}, {}, 0.1f, 0.3f});
    std::vector<std::unique_ptr<RopeActor>> ropes;
    std::vector<std::unique_ptr<RopeCursor>> cursors;
    for (int r = 0; r < 3; ++r) {
        const glm::vec3 top(0.4f * float(r), 0.0f, 0.0f);
        ropes.push_back(
            std::make_unique<RopeActor>(sim, StraightRopePoints(top, top + glm::vec3(0.5f, 0, 0), 12)));
        ropes.back()->Pin(0, {top});
        cursors.push_back(std::make_unique<RopeCursor>(*ropes.back()));
    }
    auto eat =
        sim.ContactsReported.Subscribe([&](const RopeSimulation& s, std::span<const RopeContact> contacts) {
            for (const RopeContact& c : contacts) {
                if (c.colliderIndex != box || c.distance >= 0.01f) continue;
                const RopeParticleOwner owner = s.ParticleOwner(s.SimplexParticle(c.simplexIndex));
                if (!owner.actor) continue;
                RopeActor& rope = *owner.actor;
                const int p = s.SimplexParticle(c.simplexIndex);
                const std::vector<RopeElement>& elements = rope.Elements();
                // The search runs from the last element and stops before element 0, so the element
                // at i - 1 exists below.
                for (int i = int(elements.size()) - 1; i > 0; --i) {
                    if (elements[size_t(i)].particleA != p) continue;
                    // Copied because RemoveElement changes the list, and both particles of the
                    // removed element are still needed afterwards.
                    const RopeElement e = elements[size_t(i)];
                    rope.DisableParticle(owner.indexInRope);
                    rope.RemoveElement(i);
                    // Closes the gap around the eaten particle: with elements 5-6, 6-7 and 7-8 and
                    // particle 7 eaten, 7-8 goes and 6-7 becomes 6-8. Where the rope was already
                    // torn, the previous element ends elsewhere and the tear stays.
                    if (elements[size_t(i) - 1].particleB == e.particleA)
                        rope.SetElementParticleB(i - 1, e.particleB);
                    rope.RecomputeRestPositions();
                    rope.RecomputeRestLength();
                    rope.RebuildConstraints();
                    break;
                }
            }
        });
    for (int step = 0; step < 300; ++step) {
        sim.SetCollider(box, {RopeColliderKind::Box,
                              {0.1f * std::sin(0.05f * float(step)), -1.0f, 0.0f},
                              {1, 0, 0, 0},
                              {3.0f, 0.2f, 1.0f}});
        for (size_t r = 0; r < ropes.size(); ++r) {
            ropes[r]->SetPinPose(0, {{0.4f * float(r) + 0.05f * std::sin(0.1f * float(step)), 0.0f, 0.0f}});
            // Adds 0.016 a step, so growing from 0.5 to 1.2 takes about 44 steps; a rope that
            // eating shortens below 1.2 grows again.
            if (ropes[r]->RestLength() < 1.2f) cursors[r]->SetLength(ropes[r]->RestLength() + 0.02f * 0.8f);
        }
        if (step % 60 == 30)
            for (auto& rope : ropes) {
                rope->TearAt(4);
                rope->RebuildConstraints();
            }
        sim.Step(kStep);
    }

    uint64_t hash = 14695981039346656037ull;
    const std::span<const glm::vec4> x = sim.ParticlePositions();
    const std::span<const glm::vec4> v = sim.ParticleVelocities();
    for (size_t i = 0; i < x.size(); ++i) {
        hash = Mix(hash, sim.IsParticleActive(int(i)));
        for (int k = 0; k < 3; ++k)
            hash = Mix(Mix(hash, std::bit_cast<uint32_t>(x[i][k])), std::bit_cast<uint32_t>(v[i][k]));
    }
    // Particle indices are hashed too, so a run that reuses slots in another order fails even if
    // the shapes agree.
    for (auto& rope : ropes)
        for (const RopeElement& e : rope->Elements())
            hash = Mix(Mix(Mix(hash, uint32_t(e.particleA)), uint32_t(e.particleB)),
                       std::bit_cast<uint32_t>(e.restLength));
    return hash;
}

TEST(RopeDeterminism, SameRunHashesTheSame) {
    const uint64_t first = RunAndHash();
    {
        // Leave other memory behind between the runs
        RopeSimulation other;
        RopeActor rope(other, Horizontal(100));
        StepFor(other, 3);
    }
    EXPECT_EQ(RunAndHash(), first);
}

// The velocity of the step is the last substep's move over its time, then damped, to the bit: with and
// without damping, for an odd count of particles (one left over by loops that take them in pairs).
TEST(RopeDeterminism, VelocitiesAreTheLastSubstepsMoveToTheBit) {
    for (const float damping : {0.0f, 0.5f}) {
        RopeSimulation sim;
        sim.Settings().damping = damping;
        RopeActor rope(sim, Horizontal(7));
        rope.Pin(0, {glm::vec3(0.0f)});
        StepFor(sim, 3);
        const float h = kStep / float(sim.Settings().substeps);
        const float keep = damping > 0.0f ? 1.0f / (1.0f + damping * h) : 1.0f;
        const ParticlePool& pool = sim.Particles();
        for (size_t i = 0; i < pool.positions.size(); ++i) {
            // Multiplying by 1 / h, with damping as a separate factor, matters: dividing by h or
            // merging the factors could round differently and fail the bit comparison.
            glm::vec4 expected = (pool.positions[i] - pool.previous[i]) * (1.0f / h);
            if (damping > 0.0f) expected *= keep;
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(std::bit_cast<uint32_t>(pool.velocities[i][k]),
                          std::bit_cast<uint32_t>(expected[k]))
                    << "damping " << damping << " particle " << i << " component " << k;
        }
        EXPECT_LT(pool.velocities[6].y, 0.0f); // the free end falls
    }
}

} // namespace
