/*
 * Drops short ropes onto colliders and checks the contacts the simulation reports, together with
 * where the particles come to rest. Resting holds the whole setup: a simulation, a distant
 * collider, the collider under test, a rope, and a subscription that keeps the latest contacts.
 * Tests step its simulation and then look up a particle with ContactOf. The last test needs no
 * rope and covers collider indices that do not exist.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "RopeTestRopes.h"

namespace {

const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

struct RestingCase {
    const char* name;
    friend void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.name; } // failures name the case
    RopeCollider collider; // its top is at y = 0 under x = 0
};

// A three-particle rope dropped from just above x = 0 onto the collider; a collider far away takes index 0.
struct Resting {
    // Declared first because the members below are initialised with it in this order. They are
    // also destroyed in reverse, so the subscription goes first and the rope is gone before its
    // simulation.
    RopeSimulation sim;
    // With index 0 taken here, the collider under test gets another one, and a contact that merely
    // reported 0 would be caught.
    int far = sim.AddCollider({RopeColliderKind::Sphere, {50.0f, 0.0f, 0.0f}});
    int index;
    std::unique_ptr<RopeActor> rope;
    std::vector<RopeContact> contacts;
    int reports = 0;
    // The callback captures this, so a Resting must stay where it was constructed and not be
    // copied or moved.
    Connection connection =
        sim.ContactsReported.Subscribe([this](const RopeSimulation&, std::span<const RopeContact> c) {
            // Replaces the previous contents, so contacts holds only the latest step and can be
            // read after Step has returned.
            contacts.assign(c.begin(), c.end());
            ++reports;
        });

    explicit Resting(RopeCollider collider) {
        index = sim.AddCollider(collider);
        rope = std::make_unique<RopeActor>(
            sim, StraightRopePoints({-0.02f, 0.05f, 0.0f}, {0.02f, 0.05f, 0.0f}, 3));
    }
    // Takes a simulation index, not a rope index. The pointer leads into contacts and is good only
    // until the next report.
    const RopeContact* ContactOf(int particle) const {
        auto it = std::find_if(contacts.begin(), contacts.end(),
                               [&](auto& c) { return c.simplexIndex == particle; });
        return it == contacts.end() ? nullptr : &*it;
    }
};

class RopeRestingOn : public testing::TestWithParam<RestingCase> {};

TEST_P(RopeRestingOn, IsReportedTouchingWithItsColliderIndex) {
    // Only its address matters: ColliderOf must hand back this very pointer for the tested
    // collider, and null for the far one, which was given none.
    static const int user = 7;
    RopeCollider collider = GetParam().collider;
    collider.user = &user;
    Resting scene(collider);

    StepFor(scene.sim, 100);

    // One report per step, counted from the first.
    EXPECT_EQ(scene.reports, 100);
    const int middle = scene.rope->SimulationIndex(1);
    const RopeContact* contact = scene.ContactOf(middle);
    ASSERT_NE(contact, nullptr);
    EXPECT_LT(contact->distance, 0.01f);
    EXPECT_GT(contact->distance, -0.01f);
    EXPECT_EQ(contact->colliderIndex, scene.index);
    EXPECT_EQ(scene.sim.SimplexParticle(contact->simplexIndex), middle);
    EXPECT_EQ(scene.sim.ColliderOf(contact->colliderIndex), &user);
    EXPECT_EQ(scene.sim.ColliderOf(scene.far), nullptr);
    EXPECT_NEAR(PositionOf(scene.sim, middle).y, 0.0125f, 0.005f); // resting on it, one radius up
}

// The shapes all reach y = 0 under x = 0: the box at -0.5 + 0.5, the turned box by its half depth
// of 0.5 once that stands upright, the sphere at -2 + 2 and the capsule at -0.3 + 0.3. One
// expected resting height therefore serves every case.
INSTANTIATE_TEST_SUITE_P(
    Colliders, RopeRestingOn,
    testing::Values(RestingCase{"Box",
                                {RopeColliderKind::Box, {0.0f, -0.5f, 0.0f}, kNoTurn, {1.0f, 0.5f, 1.0f}}},
                    RestingCase{"TurnedBox",
                                {RopeColliderKind::Box,
                                 {0.0f, -0.5f, 0.0f},
                                 glm::angleAxis(1.5707964f, glm::vec3(1, 0, 0)),
                                 {1.0f, 1.0f, 0.5f}}},
                    RestingCase{"Sphere", {RopeColliderKind::Sphere, {0.0f, -2.0f, 0.0f}, kNoTurn, {}, 2.0f}},
                    RestingCase{"LyingCapsule",
                                {RopeColliderKind::Capsule,
                                 {0.0f, -0.3f, 0.0f},
                                 glm::angleAxis(1.5707964f, glm::vec3(0, 0, 1)),
                                 {},
                                 0.3f,
                                 1.0f}}),
    [](const auto& info) { return info.param.name; });

TEST(RopeContacts, DisabledParticleNoLongerMovesCollidesOrIsReported) {
    Resting scene({RopeColliderKind::Box, {0.0f, -0.5f, 0.0f}, kNoTurn, {1.0f, 0.5f, 1.0f}});
    StepFor(scene.sim, 50);
    // Must be read before the particle is disabled, because afterwards the rope gives -1 for this
    // slot.
    const int gone = scene.rope->SimulationIndex(2);
    ASSERT_NE(scene.ContactOf(gone), nullptr);
    const glm::vec3 where = PositionOf(scene.sim, gone);

    scene.rope->DisableParticle(2);
    // Raises the top of the box from 0 to 0.05, above the particles resting on it. A particle
    // still colliding would be pushed up, so the unchanged position below is a real test.
    scene.sim.SetCollider(scene.index,
                          {RopeColliderKind::Box, {0.0f, -0.45f, 0.0f}, kNoTurn, {1.0f, 0.5f, 1.0f}});
    StepFor(scene.sim, 20);

    EXPECT_FALSE(scene.sim.IsParticleActive(gone));
    EXPECT_EQ(scene.sim.ParticleOwner(gone).actor, nullptr);
    EXPECT_EQ(scene.ContactOf(gone), nullptr);
    EXPECT_EQ(PositionOf(scene.sim, gone), where); // the raised box did not push it
    EXPECT_NE(scene.ContactOf(scene.rope->SimulationIndex(1)), nullptr);
    EXPECT_EQ(scene.rope->SimulationIndex(2), -1);
}

TEST(RopeContacts, FrictionHoldsARopeOnASlope) {
    // Returns how far the middle particle moves in 50 steps, measured after 30 steps that let the
    // rope land first.
    const auto slide = [](float friction) {
        RopeCollider slope{RopeColliderKind::Box,
                           {0.0f, -0.5f, 0.0f},
                           glm::angleAxis(0.3f, glm::vec3(0, 0, 1)),
                           {2.0f, 0.5f, 1.0f}};
        slope.friction = friction;
        Resting scene(slope);
        StepFor(scene.sim, 30);
        const glm::vec3 start = PositionOf(scene.sim, scene.rope->SimulationIndex(1));
        StepFor(scene.sim, 50);
        return glm::distance(start, PositionOf(scene.sim, scene.rope->SimulationIndex(1)));
    };
    // A slope of 0.3 rad needs a friction of about tan(0.3) = 0.31 to hold. Without any, the rope
    // speeds up by about 9.81 * sin(0.3) = 2.9 per second squared and covers more than 1 in a
    // second; with 1.0 it stays put.
    EXPECT_GT(slide(0.0f), 0.3f);
    EXPECT_LT(slide(1.0f), 0.01f);
}

// A bad collider index is the caller's bug: debug builds stop on it, release builds ignore it.
TEST(RopeSimulation, ABadColliderIndexStopsADebugBuildAndIsIgnoredOtherwise) {
    RopeSimulation sim;
    // In a debug build the statement runs in a child process that must die with this text; with
    // NDEBUG defined it simply runs, and must do nothing harmful. The simulation has no colliders,
    // so index 3 is as bad as -1.
    EXPECT_DEBUG_DEATH(sim.PlaceCollider(-1, RopeCollider{}), "negative index -1");
    EXPECT_DEBUG_DEATH(sim.SetCollider(3, RopeCollider{}), "no collider 3");
    // Looking up a bad index is allowed in both kinds of build and gives null.
    EXPECT_EQ(sim.Collider(-1), nullptr);
    EXPECT_EQ(sim.Collider(3), nullptr);
}

} // namespace
