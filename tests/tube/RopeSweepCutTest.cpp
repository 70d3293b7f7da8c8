#include "TubesFixture.h"

#include "platform/render/LineRenderer.h"

#include <vector>

namespace {

// Member order matters here. The tubes come first because the connections below use their ropes,
// and each list stands before the connection that fills it, so it is built earlier and destroyed
// later than its listener.
struct SweepCutFixture : TubesFixture {
    // A tube of 21 particles has 20 elements of 0.05, hanging from y = 1 down to y = 0. Element i
    // runs from 1 - 0.05 * i down by 0.05, so a cut at y = 0.525 meets the middle of element 9.
    Tube* left = MakeTube({-0.3f, 1, 0}, 21, 6);
    Tube* right = MakeTube({0.3f, 1, 0}, 21, 6);
    std::vector<glm::vec3> cuts;
    ScopedConnection listening = RopeSweepCut::OnCut.Subscribe([this](glm::vec3 p) { cuts.push_back(p); });
    std::vector<int> leftTears, rightTears;
    ScopedConnection l =
        left->rope->Torn.Subscribe([this](RopeActor&, const RopeTear& t) { leftTears.push_back(t.element); });
    ScopedConnection r = right->rope->Torn.Subscribe(
        [this](RopeActor&, const RopeTear& t) { rightTears.push_back(t.element); });

    SweepCutFixture() {
        Frames(2);
        left->ropeSweepCut->Show();
        right->ropeSweepCut->Show();
    }
    glm::vec2 At(float x, float y) const { return Screen({x, y, 0}); }
    float Bottom(Tube& t) const { return LowestY(*t.rope); }
};

TEST_F(SweepCutFixture, SwipeTearsEachCrossedElementFromTheFirstCuttableOneAndTheTornPartFalls) {
    // Crosses the left tube at element 4 (below minElementIndex 6) and the right one at element 10.
    Swipe(At(-0.6f, 0.92f), At(0.6f, 0.3f));
    EXPECT_TRUE(leftTears.empty());
    EXPECT_EQ(rightTears, std::vector<int>{10});
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_NEAR(cuts[0].x, 0.3f, 1e-3f);
    // The swipe crosses this tube at about y = 0.455, yet the reported point is the middle of
    // element 10, at 1 - 0.05 * 10.5 = 0.475.
    EXPECT_NEAR(cuts[0].y, 1 - 0.05f * 10.5f, 0.01f);
    EXPECT_FLOAT_EQ(cuts[0].z, -0.1f);
    // A whole tube has 19 joints between its 20 elements, and one tear leaves 18.
    EXPECT_EQ(Joints(*right->rope->Actor()), 18);

    Frames(20); // the constraints follow the tear: the lower part falls, the rest hangs
    EXPECT_LT(Bottom(*right), -0.3f);
    EXPECT_NEAR(Bottom(*left), 0.f, 0.02f);
}

TEST_F(SweepCutFixture, WhileAPinIsHeldNothingIsDrawnButTheReleaseCutsFromTheLastStoredStart) {
    Swipe(At(-0.6f, 0.525f), At(-0.6f, 0.525f)); // a tap: stores its start, cuts nothing
    ASSERT_TRUE(cuts.empty());
    player->IsFree = false; // a pin is held
    Input::QueueMouseButton(0, true, At(0.6f, 0.9f).x, At(0.6f, 0.9f).y);
    Frame();
    Input::QueueMouseMove(At(0.6f, 0.7f).x, At(0.6f, 0.7f).y);
    Frame();
    EXPECT_FALSE(left->ropeSweepCut->lineRenderer->Enabled());
    Input::QueueMouseButton(0, false, At(0.6f, 0.525f).x, At(0.6f, 0.525f).y);
    Frame();
    // The cut ran from the tap to the release, across both tubes at element 9.
    EXPECT_EQ(leftTears, std::vector<int>{9});
    EXPECT_EQ(rightTears, std::vector<int>{9});
    EXPECT_EQ(cuts.size(), 2u);
}

TEST_F(SweepCutFixture, AHiddenCutLineIgnoresSwipesButWorldCutsStillTearSilentlyOrNot) {
    left->ropeSweepCut->Hide();
    right->ropeSweepCut->Hide();
    Swipe(At(-0.6f, 0.525f), At(0.6f, 0.525f));
    EXPECT_TRUE(leftTears.empty());
    EXPECT_TRUE(rightTears.empty());

    left->ropeSweepCut->WorldSpaceCut({-0.6f, 0.525f, 0}, {0.6f, 0.525f, 0}, /*isSilent=*/true);
    EXPECT_EQ(leftTears, std::vector<int>{9});
    EXPECT_TRUE(cuts.empty());
    right->ropeSweepCut->WorldSpaceCut({-0.6f, 0.525f, 0}, {0.6f, 0.525f, 0}, /*isSilent=*/false);
    EXPECT_EQ(rightTears, std::vector<int>{9});
    EXPECT_EQ(cuts.size(), 1u);
}

// A tear adds a particle; when the pool is full its arrays move, and the rest of the cut must read the
// positions where they are now (ASan shows a stale read; the sanitized test run includes this case).
TEST_F(SweepCutFixture, ATearThatGrowsTheParticlePoolLeavesTheRestOfTheCutReadingLivePositions) {
    RopeSimulation* sim = right->rope->Simulation();
    ASSERT_NE(sim, nullptr);
    ParticlePool& pool = sim->Particles();
    pool.positions.shrink_to_fit();
    ASSERT_EQ(pool.positions.capacity(), pool.positions.size());
    right->ropeSweepCut->WorldSpaceCut({0.0f, 0.525f, 0}, {0.6f, 0.525f, 0}, /*isSilent=*/true);
    EXPECT_EQ(rightTears, std::vector<int>{9});
    EXPECT_EQ(Joints(*right->rope->Actor()), 18);
}

// A tube nearer or further than the others (a line placed forward or back) is cut where it is seen:
// a swipe across its drawn rope, and a saw's sweep at its own depth. Both once missed it, projected
// as if it hung at the depth of the rope world's plane.
struct DepthCutFixture : TubesFixture {
    Tube* near = MakeTube({-0.3f, 1, -1.5f}, 21, 6);
    Tube* far = MakeTube({0.3f, 1, 2.5f}, 21, 6);
    DepthCutFixture() {
        Frames(2);
        near->ropeSweepCut->Show();
        far->ropeSweepCut->Show();
    }
};

TEST_F(DepthCutFixture, ASwipeWhereATubeIsSeenAndASawAtItsDepthCutItAtAnyDepth) {
    for (Tube* tube : {near, far}) {
        const float x = tube->transform().Position().x, z = tube->transform().Position().z;
        const int before = tube->TornCount();
        Swipe(Screen({x - 0.05f, 0.2f, z}), Screen({x + 0.05f, 0.2f, z}));
        EXPECT_EQ(tube->TornCount(), before + 1) << "the swipe at depth " << z;
        tube->ropeSweepCut->WorldSpaceCut({x - 0.05f, 0.45f, z}, {x + 0.05f, 0.45f, z}, /*isSilent=*/true);
        EXPECT_EQ(tube->TornCount(), before + 2) << "the saw at depth " << z;
    }
}

struct IntersectionCase {
    const char* name;
    glm::vec2 a, b, c, d;
    bool hit;
};

// A crossing at the start of a-b misses and one at its end hits. For segments joined end to end, a
// swipe through the shared point therefore counts once, for the segment that ends there.
TEST(SegmentSegmentIntersection, EndPointsParallelsAndMisses) {
    const IntersectionCase cases[] = {
        {"crossing in the middle", {0, 0}, {0, 2}, {-1, 1}, {1, 1}, true},
        {"missing past the segment's end", {0, 0}, {0, 2}, {-1, 3}, {1, 3}, false},
        {"stopping short of the segment", {0, 0}, {0, 2}, {-1, 1}, {-0.5f, 1}, false},
        {"through the start point: counts as zero", {0, 0}, {0, 2}, {-1, 0}, {1, 0}, false},
        {"through the end point", {0, 0}, {0, 2}, {-1, 2}, {1, 2}, true},
        {"parallel", {0, 0}, {0, 2}, {1, 0}, {1, 2}, false},
        {"zero-length swipe", {0, 0}, {0, 2}, {0, 1}, {0, 1}, false},
    };
    for (const IntersectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        float r = 0, s = 0;
        EXPECT_EQ(RopeSweepCut::SegmentSegmentIntersection(c.a, c.b, c.c, c.d, r, s), c.hit);
        // The fraction r is checked only on a hit, where it must lie between 0 and 1; for a miss
        // the test expects nothing of it.
        if (c.hit) {
            EXPECT_GE(r, 0.f);
            EXPECT_LE(r, 1.f);
        }
    }
}

} // namespace
