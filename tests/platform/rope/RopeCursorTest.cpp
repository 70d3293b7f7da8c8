#include <gtest/gtest.h>

#include "RopeTestRopes.h"
#include "platform/rope/RopeCursor.h"

namespace {

struct LengthCase {
    const char* name;
    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; } // failures name the case
    float length; // asked of a hanging rope of 10 particles, 0.9 long, spacing 0.1
};

class RopeCursorLength : public testing::TestWithParam<LengthCase> {};

TEST_P(RopeCursorLength, ReachesTheAskedLengthAndKeepsTheRopeWhole) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(10));
    rope.Pin(0, {});
    RopeCursor cursor(rope);
    const float asked = GetParam().length;

    // Over half a second, as a nozzle would
    for (int i = 1; i <= 25; ++i) {
        cursor.SetLength(0.9f + (asked - 0.9f) * float(i) / 25.0f);
        sim.Step(kStep);
    }

    EXPECT_NEAR(rope.RestLength(), asked, 1e-5f);
    EXPECT_NEAR(ElementSum(rope), asked, 1e-5f);
    for (size_t i = 0; i + 1 < rope.Elements().size(); ++i)
        EXPECT_TRUE(Joined(rope, i)) << i;
    for (const RopeElement& e : rope.Elements()) {
        EXPECT_GE(e.restLength, 0.0f);
        EXPECT_LE(e.restLength, 0.1f + 1e-6f);
    }
    EXPECT_EQ(sim.ActiveParticleCount(), int(rope.Elements().size()) + 1);
    EXPECT_TRUE(rope.IsPinned(rope.IndexInRope(rope.Elements()[0].particleA)));

    // The constraints took the change: the rope hangs at its new length
    StepFor(sim, 100);
    EXPECT_NEAR(rope.RestLength(), asked, 1e-5f);
    EXPECT_NEAR(PositionOf(sim, rope.Elements().back().particleB).y, -asked, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RopeCursorLength,
                         testing::Values(LengthCase{"GrowWithinAnElement", 0.95f},
                                         LengthCase{"GrowBySeveralParticles", 1.73f},
                                         LengthCase{"ShrinkWithinAnElement", 0.86f},
                                         LengthCase{"ShrinkBySeveralParticles", 0.42f},
                                         LengthCase{"ShrinkToOneElement", 0.05f}),
                         [](const auto& info) { return info.param.name; });

TEST(RopeCursor, ExtrudingInSmallStepsAddsParticlesAtTheCursor) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(5));
    rope.Pin(0, {});
    RopeCursor cursor(rope);
    const int tip = rope.Elements().back().particleB;
    for (int i = 0; i < 100; ++i) {
        cursor.SetLength(rope.RestLength() + 0.02f * 0.5f); // half a unit per second
        sim.Step(kStep);
    }
    EXPECT_NEAR(rope.RestLength(), 1.4f, 1e-4f);
    EXPECT_EQ(rope.Elements().back().particleB, tip); // the free end stays the free end
    EXPECT_NEAR(PositionOf(sim, tip).y, -1.4f, 0.02f);
}

TEST(RopeCursor, ShrinkStopsAtATear) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(10));
    rope.TearAt(3); // elements 3.. hang apart
    RopeCursor cursor(rope);
    cursor.SetLength(0.0f);
    // Only the piece the cursor is on can shrink: three elements, down to nothing
    EXPECT_NEAR(rope.RestLength(), 0.6f, 1e-5f);
    EXPECT_EQ(rope.Elements().size(), 7u);
}

} // namespace
