// Coarse ropes: one substep of the whole step while the others take the simulation's substeps.
#include <memory>

#include <gtest/gtest.h>

#include "RopeTestRopes.h"

namespace {

// A rope pinned at one end, released level so that it swings down on to a box below it.
std::unique_ptr<RopeActor> Swinging(RopeSimulation& sim, float z) {
    auto rope = std::make_unique<RopeActor>(sim, Horizontal(20, {0.0f, 0.0f, z}));
    rope->Pin(0, {{0.0f, 0.0f, z}});
    return rope;
}

std::unique_ptr<RopeSimulation> Sim(int substeps) {
    RopeSimulationSettings settings;
    settings.substeps = substeps;
    auto sim = std::make_unique<RopeSimulation>(settings);
    sim->AddCollider({RopeColliderKind::Box, {1.0f, -1.2f, 0.0f}, {1, 0, 0, 0}, {2.0f, 0.2f, 2.0f}});
    return sim;
}

float Farthest(const RopeSimulation& a, const RopeActor& ra, const RopeSimulation& b, const RopeActor& rb) {
    float d = 0.0f;
    for (int i = 0; i < ra.ParticleSlotCount(); ++i)
        d = std::max(
            d, glm::distance(PositionOf(a, ra.SimulationIndex(i)), PositionOf(b, rb.SimulationIndex(i))));
    return d;
}

TEST(RopeSimulation, ACoarseRopeMovesAsAtOneSubstepAndTheOthersAsIfItWereNotThere) {
    const auto simMixed = Sim(2), simFine = Sim(2), simOne = Sim(1), simTwo = Sim(2);
    RopeSimulation &mixed = *simMixed, &fineAlone = *simFine, &oneSubstep = *simOne, &twoSubsteps = *simTwo;
    const auto fine = Swinging(mixed, 0.0f), coarse = Swinging(mixed, 0.5f);
    coarse->SetCoarse(true);
    const auto fineRef = Swinging(fineAlone, 0.0f);
    const auto coarseRef = Swinging(oneSubstep, 0.5f), coarseFine = Swinging(twoSubsteps, 0.5f);
    for (int step = 0; step < 150; ++step) {
        for (RopeSimulation* sim : {&mixed, &fineAlone, &oneSubstep, &twoSubsteps})
            sim->Step(kStep);
        ASSERT_EQ(Farthest(mixed, *fine, fineAlone, *fineRef), 0.0f) << "step " << step;
    }
    // The same as at one substep but for the order of the relaxation sweeps; far from two substeps.
    EXPECT_LT(Farthest(mixed, *coarse, oneSubstep, *coarseRef), 0.02f);
    EXPECT_GT(Farthest(mixed, *coarse, twoSubsteps, *coarseFine), 0.1f);
    // It swung down and lies on the box, pinned, unstretched.
    EXPECT_LT(PositionOf(mixed, coarse->SimulationIndex(19)).y, -0.9f);
    EXPECT_EQ(PositionOf(mixed, coarse->SimulationIndex(0)), glm::vec3(0.0f, 0.0f, 0.5f));
    float length = 0.0f;
    for (const RopeElement& e : coarse->Elements())
        length += glm::distance(PositionOf(mixed, e.particleA), PositionOf(mixed, e.particleB));
    EXPECT_LT(length, ElementSum(*coarse) * 1.02f);
}

} // namespace
