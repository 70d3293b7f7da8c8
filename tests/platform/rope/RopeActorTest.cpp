/*
 * Runs RopeActor inside a real RopeSimulation and checks edits to its element list as well as the
 * motion that follows. Edits such as TearAt and RemoveElement change the elements at once, while
 * the solver goes on with its old constraints until RebuildConstraints is called. Tests that edit
 * and then step therefore differ by whether they make that call. The ropes come from shared
 * helpers with a spacing of 0.1, unless a test gives its own points, and positions are read
 * through simulation indices, not rope indices.
 */
#include <gtest/gtest.h>

#include "RopeTestRopes.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/RopeSimulation.h"

namespace {

struct TearCase {
    const char* name;
    friend void PrintTo(const TearCase& c, std::ostream* os) { *os << c.name; } // failures name the case
    int element;
    size_t splitAfter; // the split lies between elements splitAfter and splitAfter + 1
};

class TearAtElement : public testing::TestWithParam<TearCase> {};

TEST_P(TearAtElement, KeepsOrderAndCountAndSplitsOnlyThere) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(10));
    // Must be a copy: Elements() returns a reference, and the tear below changes the list behind
    // it.
    const std::vector<RopeElement> before = rope.Elements();
    std::vector<RopeTear> tears;
    auto connection = rope.Torn.Subscribe([&](RopeActor&, const RopeTear& t) { tears.push_back(t); });

    ASSERT_TRUE(rope.TearAt(GetParam().element));

    const std::vector<RopeElement>& after = rope.Elements();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i + 1 < after.size(); ++i)
        EXPECT_EQ(Joined(rope, i), i != GetParam().splitAfter) << i;
    // Only the torn element changed, and only the one particle that now is a copy
    int changed = 0;
    // Adds one for each element end that now names another particle. A tear swaps one end for a
    // new particle and leaves rest lengths alone, so the total must be exactly 1.
    for (size_t i = 0; i < after.size(); ++i) {
        changed += after[i].particleA != before[i].particleA;
        changed += after[i].particleB != before[i].particleB;
        EXPECT_EQ(after[i].restLength, before[i].restLength);
    }
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(tears.size(), 1u);
    EXPECT_EQ(tears[0].element, GetParam().element);
    // No step has run since the tear, so the copy still lies exactly on the particle it came from.
    EXPECT_EQ(PositionOf(sim, tears[0].newParticle), PositionOf(sim, tears[0].particle));
    EXPECT_EQ(sim.ParticleOwner(tears[0].newParticle).actor, &rope);
}

INSTANTIATE_TEST_SUITE_P(Elements, TearAtElement,
                         testing::Values(TearCase{"AMiddleElementGoesWithTheFarSide", 4, 3},
                                         TearCase{"TheFirstElementSplitsAfterItself", 0, 0},
                                         TearCase{"TheLastElementSplitsBeforeItself", 8, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RopeActor, TearingAnElementJoinedToNothingChangesNothing) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(10));
    int torn = 0;
    auto connection = rope.Torn.Subscribe([&](RopeActor&, const RopeTear&) { ++torn; });
    EXPECT_TRUE(rope.TearAt(4)); // before it
    EXPECT_TRUE(rope.TearAt(4)); // then after it
    const std::vector<RopeElement> isolated = rope.Elements();
    // The first tear parted elements 3 and 4, the second 4 and 5, so no joint is left at element
    // 4. Index 99 is past the 9 elements. Both calls return false and raise no Torn event.
    EXPECT_FALSE(rope.TearAt(4));
    EXPECT_FALSE(rope.TearAt(99));
    EXPECT_EQ(torn, 2);
    EXPECT_EQ(rope.Elements().size(), isolated.size());
    EXPECT_EQ(rope.Elements()[4].particleA, isolated[4].particleA);
}

TEST(RopeActor, ConstraintsFollowATearOnlyAfterTheRebuild) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(20));
    rope.Pin(0, {});
    rope.TearAt(10);
    StepFor(sim, 25);
    // Without RebuildConstraints the tear exists only in the element list. The 20 particles still
    // hang as one rope of 19 gaps of 0.1, which puts the tip at -1.9.
    EXPECT_NEAR(PositionOf(sim, rope.Elements().back().particleB).y, -1.9f, 0.02f); // still held
}

TEST(RopeActor, TornHalvesFallApartAfterTheRebuild) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(20));
    rope.Pin(0, {});
    rope.TearAt(10);
    // Must come after the tear and before the steps, or the old constraints would keep holding the
    // lower half.
    rope.RebuildConstraints();
    StepFor(sim, 25);
    const glm::vec3 upperEnd = PositionOf(sim, rope.Elements()[9].particleB);
    const glm::vec3 lowerStart = PositionOf(sim, rope.Elements()[10].particleA);
    // 25 steps of free fall cover about 0.5 * 9.81 * 0.25 = 1.2, well over the 0.5 asked for.
    // Elements 0 to 9 stay above the split and end at -1.0; elements 10 to 18 fall as a piece 0.9
    // long.
    EXPECT_GT(glm::distance(upperEnd, lowerStart), 0.5f); // half a second of free fall
    EXPECT_NEAR(upperEnd.y, -1.0f, 0.02f);                // the upper half still hangs from the pin
    EXPECT_NEAR(glm::distance(lowerStart, PositionOf(sim, rope.Elements().back().particleB)), 0.9f, 0.01f);
}

TEST(RopeActor, RemovingAnElementAndBridgingKeepsTheRopeJoined) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(12));
    rope.Pin(0, {});
    const size_t i = 5;
    // Taken by value, because its particles are needed after the element has left the list.
    const RopeElement eaten = rope.Elements()[i];

    // Take particleA of element i out and reach over it
    rope.DisableParticle(rope.IndexInRope(eaten.particleA));
    rope.RemoveElement(int(i));
    // Element 4 ended at the particle just taken out and now ends where element 5 ended. It keeps
    // its rest length of 0.1, so the rope gets one element shorter: 11 elements become 10, and 1.1
    // becomes 1.0.
    rope.SetElementParticleB(int(i) - 1, eaten.particleB);
    rope.RecomputeRestPositions();
    rope.RecomputeRestLength();
    rope.RebuildConstraints();

    ASSERT_EQ(rope.Elements().size(), 10u);
    for (size_t k = 0; k + 1 < rope.Elements().size(); ++k)
        EXPECT_TRUE(Joined(rope, k)) << k;
    for (const RopeElement& e : rope.Elements()) {
        EXPECT_NE(e.particleA, eaten.particleA);
        EXPECT_NE(e.particleB, eaten.particleA);
    }
    EXPECT_FLOAT_EQ(rope.RestLength(), ElementSum(rope));
    EXPECT_NEAR(rope.RestLength(), 1.0f, 1e-5f);
    // Five elements of 0.1 now lie before index 5, which is the old element 6 moved down by one.
    EXPECT_NEAR(rope.RestPosition(int(i)), 0.5f, 1e-5f);

    // The bridged element holds: the rope swings down and hangs at its new length
    StepFor(sim, 400);
    const glm::vec3 tip = PositionOf(sim, rope.Elements().back().particleB);
    EXPECT_NEAR(tip.y, -rope.RestLength(), 0.01f);
}

TEST(RopeActor, RestLengthIsTheSumOfElementsAfterEveryEdit) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(6));
    const int extra = rope.AddParticle({1.0f, 0.0f, 0.0f}, {});
    // Index 5 equals the element count, so this appends. The new particle at x = 1.0 is 0.5 beyond
    // the old end at 0.5, which matches the rest length given.
    rope.InsertElement(5, {rope.Elements()[4].particleB, extra, 0.5f});
    EXPECT_FLOAT_EQ(rope.RestLength(), ElementSum(rope));
    rope.SetElement(0, {rope.Elements()[0].particleA, rope.Elements()[0].particleB, 0.3f});
    EXPECT_FLOAT_EQ(rope.RestLength(), ElementSum(rope));
    rope.RemoveElement(2);
    rope.RemoveElement(17); // ignored
    EXPECT_FLOAT_EQ(rope.RestLength(), ElementSum(rope));
    rope.RecomputeRestLength();
    // The first element was set to 0.3, one of the four at 0.1 was removed and the appended one is
    // 0.5, which gives 1.1. Recomputing must agree with the running total kept by the edits.
    EXPECT_NEAR(rope.RestLength(), 0.3f + 0.1f * 3 + 0.5f, 1e-5f);
}

TEST(RopeActor, HangingRopeKeepsItsLength) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(60)); // swings down from horizontal
    rope.Pin(0, {});
    StepFor(sim, 500);
    float length = 0.0f;
    // Summing the real distances measures stretch whatever curve the rope has taken; the tip alone
    // could not tell stretch from swing.
    for (const RopeElement& e : rope.Elements())
        length += glm::distance(PositionOf(sim, e.particleA), PositionOf(sim, e.particleB));
    EXPECT_LT(length / rope.RestLength(), 1.01f);
    EXPECT_NEAR(PositionOf(sim, rope.Elements().back().particleB).y, -5.9f, 0.06f);
}

TEST(RopeActor, RopePinnedInTheMiddleHangsOnBothSidesWithoutStretching) {
    RopeSimulation sim;
    RopeActor rope(sim, StraightRopePoints({-0.75f, 0.0f, 0.0f}, {0.75f, 0.0f, 0.0f}, 61)); // 0.025 apart
    // Particle 30 is the middle one of 61, at x = 0, with 30 elements of 0.025 on either side.
    // Both ends should therefore hang 0.75 below it.
    rope.Pin(30, {});
    StepFor(sim, 400);
    float length = 0.0f;
    for (const RopeElement& e : rope.Elements())
        length += glm::distance(PositionOf(sim, e.particleA), PositionOf(sim, e.particleB));
    EXPECT_LT(length / rope.RestLength(), 1.01f);
    EXPECT_NEAR(PositionOf(sim, rope.Elements().front().particleA).y, -0.75f, 0.01f);
    EXPECT_NEAR(PositionOf(sim, rope.Elements().back().particleB).y, -0.75f, 0.01f);
}

TEST(RopeActor, CompliantRopeStretchesByItsComplianceTimesTheLoad) {
    RopeSimulation sim;
    RopeActorSettings settings;
    settings.compliance = 0.01f; // m/N
    // Turned off so that the stretch measured below comes from the compliant element alone.
    settings.tethers = false;
    RopeActor rope(sim, Hanging(2), settings); // one element holding one particle of 0.1 kg
    rope.Pin(0, {});
    StepFor(sim, 300);
    const float length =
        glm::distance(PositionOf(sim, rope.SimulationIndex(0)), PositionOf(sim, rope.SimulationIndex(1)));
    // The load is 0.1 kg * 9.81 = 0.981 N, and at 0.01 m/N that stretches the element by 0.00981.
    // The tolerance is about 2% of that.
    EXPECT_NEAR(length - 0.1f, 0.01f * 0.1f * 9.81f, 2e-4f);
}

TEST(RopeActor, PinnedParticleFollowsItsPose) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(5));
    const glm::quat quarterTurn = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 0.0f, 1.0f));
    rope.Pin(0, {{0.0f, 0.0f, 0.0f}, quarterTurn}, {0.1f, 0.0f, 0.0f}); // the offset turns to point up
    // The offset given to Pin stays in force: turned, it is (0, 0.1, 0), and the new pose adds
    // 0.05 in x, so the particle belongs at (0.05, 0.1, 0) after a single step.
    rope.SetPinPose(0, {{0.05f, 0.0f, 0.0f}, quarterTurn});
    StepFor(sim, 1);
    const glm::vec3 pinned = PositionOf(sim, rope.SimulationIndex(0));
    EXPECT_NEAR(pinned.x, 0.05f, 1e-5f);
    EXPECT_NEAR(pinned.y, 0.1f, 1e-5f);

    StepFor(sim, 50); // at rest under the pose
    rope.Unpin(0);
    StepFor(sim, 10);
    // Ten steps are 0.2 s, a drop of about 0.2 from y = 0.1, so a released particle has passed
    // zero by now.
    EXPECT_LT(PositionOf(sim, rope.SimulationIndex(0)).y, 0.0f); // falls with the rope
}

} // namespace
