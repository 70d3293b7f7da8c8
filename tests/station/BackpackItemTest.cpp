/*
 * Checks how a single carried item moves: its timing, arc, turn and scale, and above all when its
 * callback runs. A finished move calls back one frame after arrival, and a move cut short by
 * another move or a drop calls back at once. A zero-time move keeps its callback pending, and
 * destroying the item discards it. The tests step a fixed 60 fps clock, so times turn into frame
 * counts, such as 0.3 s into 18 frames.
 */
#include "../sell/SellFixture.h"

#include "platform/core/GameObject.h"
#include "util/MathParabola.h"

#include <glm/geometric.hpp>
#include <vector>

namespace {

using selltest::ExpectNear;

struct BackpackItemTest : selltest::SellTest {
    std::vector<int> calls; // frame of every callback
    // The returned callback writes to this fixture's list, so one recorder can be handed to
    // several moves and the size of calls gives the total.
    BackpackItem::Callback Record() {
        return [this](BackpackItem*) { calls.push_back(static_cast<int>(Time::FrameCount())); };
    }
};

TEST_F(BackpackItemTest, MoveOfPointThreeSecondsArrivesAfterAboutEighteenFramesAndCallsBackOnTheNext) {
    BackpackItem* item = MakeItem();
    item->transform().SetLocalEulerAngles({0, 90, 0});
    const glm::vec3 target{3, 0, 0};
    item->MoveLocal(target, 0.3f, glm::vec3(0), false, Record());
    int steps = 0;
    // Compares exactly, so the move has to finish on the target itself and not merely near it. The
    // cap of 100 keeps a move that never arrives from hanging the test.
    while (item->transform().LocalPosition() != target && steps < 100) {
        Frame();
        ++steps;
    }
    EXPECT_GE(steps, 17);
    EXPECT_LE(steps, 19);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The result is 0 at identity; at the starting 90 degrees it is about 1 - 0.707 = 0.293.
    const float turnLeft = 1.f - std::abs(glm::dot(item->transform().LocalRotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_LT(turnLeft, 1e-6f); // settled to identity with the position
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls.size(), 1u);
    // Three more frames show that the callback does not repeat.
    Frames(3);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(item->IsMoving());
}

TEST_F(BackpackItemTest, ReplacedMoveReportsAtOnceAndTheNextStartsFromWhereTheItemIs) {
    BackpackItem* item = MakeItem();
    std::vector<glm::vec3> reportedAt;
    item->MoveWorld({10, 0, 0}, 1.f, glm::vec3(0), false,
                    [&](BackpackItem* i) { reportedAt.push_back(i->Position()); });
    Frames(10);
    const glm::vec3 midway = item->Position();
    ASSERT_GT(midway.x, 0.5f);
    // The new target keeps the current x, so only y should change. A move that began from the old
    // line would show up as a shift in x. The first move's callback runs inside this call, before
    // any further frame.
    item->MoveWorld({midway.x, 5, 0}, 0.5f, glm::vec3(0), false, Record());
    ASSERT_EQ(reportedAt.size(), 1u);
    ExpectNear(reportedAt[0], midway, 1e-5f, "reported where it was replaced");
    Frame();
    EXPECT_NEAR(item->Position().x, midway.x, 1e-4f); // no jump back to the first move's line
    EXPECT_GT(item->Position().y, 0.f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BackpackItemTest, ZeroTimeSnapsPoseKeepsScaleAndLeavesTheCallbackPending) {
    BackpackItem* item = MakeItem();
    item->transform().SetLocalEulerAngles({30, 0, 0});
    item->transform().SetLocalScale({2, 2, 2});
    // Asks for a scale of 5 that must be ignored: with zero time the item takes the position and
    // identity rotation but stays at scale 2.
    item->MoveLocal({1, 2, 3}, 0.f, glm::vec3(5), false, Record());
    ExpectNear(item->transform().LocalPosition(), {1, 2, 3}, 0.f);
    EXPECT_EQ(item->transform().LocalRotation(), glm::quat(1, 0, 0, 0));
    ExpectNear(item->transform().LocalScale(), {2, 2, 2}, 0.f);
    Frames(5);
    EXPECT_TRUE(calls.empty()); // pending until the next move, a stop or a drop
    item->MoveLocal({0, 0, 0}, 0.2f, glm::vec3(0), false, nullptr);
    // The one call recorded belongs to the zero-time move: the new move passes no callback and
    // only sets the old one free.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BackpackItemTest, ScaleIsReachedExactlyAtTheEndAndZeroScaleLeavesItAlone) {
    BackpackItem* scaled = MakeItem();
    BackpackItem* unscaled = MakeItem();
    unscaled->transform().SetLocalScale({3, 3, 3});
    scaled->MoveLocal({1, 0, 0}, 0.2f, glm::vec3(0.5f), false, nullptr);
    unscaled->MoveLocal({1, 0, 0}, 0.2f, glm::vec3(0), false, nullptr);
    // A 0.2 s move lasts 12 frames. After 5 the scale is still on its way from 1 to 0.5, and after
    // 20 it has to have settled.
    Frames(5);
    EXPECT_GT(scaled->transform().LocalScale().x, 0.5f);
    Frames(15);
    ExpectNear(scaled->transform().LocalScale(), glm::vec3(0.5f), 1e-6f);
    ExpectNear(unscaled->transform().LocalScale(), glm::vec3(3), 0.f);
}

struct ArcCase {
    const char* name;
    friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; } // failures name the case
    bool local;
    float height;
};

// Joins the item fixture with the case parameter, so both kinds of move run through the same body.
struct ArcPeaks : BackpackItemTest, ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcPeaks, HighestPointIsTheArcHeightAboveTheChordHalfway) {
    const ArcCase c = GetParam();
    GameObject* parent = scene->CreateObject("Carrier");
    parent->transform().SetPosition({0, 5, 0});
    BackpackItem* item = MakeItem(0, {0, 5, 0});
    item->transform().SetParent(&parent->transform(), true);
    // The carrier stands at y = 5, so world (4, 5, 0) and local (4, 0, 0) are the same spot. Both
    // cases share start and end, and only the arc height can differ.
    const glm::vec3 target = c.local ? glm::vec3(4, 0, 0) : glm::vec3(4, 5, 0);
    if (c.local)
        item->MoveLocal(target, 0.5f, glm::vec3(0), true, nullptr);
    else
        item->MoveWorld(target, 0.5f, glm::vec3(0), true, nullptr);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        // Sampled before the frame, so the starting pose counts too. The move takes 30 of the 40
        // frames. If the samples miss the middle by half a step, a parabola two units high loses
        // only about 0.002, well inside the tolerance.
        peak = std::max(peak, item->transform().LocalPosition().y);
        Frame();
    }
    EXPECT_NEAR(peak, c.height, 0.01f);
    ExpectNear(item->transform().LocalPosition(), {4, 0, 0}, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Moves, ArcPeaks,
                         ::testing::Values(ArcCase{"LocalMovePeaksOneUnit", true, 1.f},
                                           ArcCase{"WorldMovePeaksTwoUnits", false, 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackpackItemTest, PickUpReparentsOnceAndDropReportsTheMoveBeforeOnDropped) {
    GameObject* carrier = scene->CreateObject("Carrier");
    carrier->transform().SetPosition({0, 2, 0});
    BackpackItem* item = MakeItem(0, {5, 0, 0});
    std::vector<std::string> log;
    Connection picked = BackpackItem::OnPicked.Subscribe([&](BackpackItem*) { log.push_back("picked"); });
    Connection dropped = BackpackItem::OnDropped.Subscribe([&](BackpackItem*) { log.push_back("dropped"); });
    item->PickUp(&carrier->transform(), {0, 0, 0}, 0.5f, glm::vec3(0), false, true,
                 [&](BackpackItem*) { log.push_back("callback"); });
    // The first step ran at once, from the world pose it had: local (5, -2, 0) under the carrier.
    ExpectNear(item->transform().LocalPosition(),
               MathParabola::Parabola({5, -2, 0}, {0, 0, 0}, 1.f, Dt / 0.5f), 1e-5f,
               "keeps its world pose when taken");
    EXPECT_EQ(item->transform().Parent(), &carrier->transform());
    // Neither a second "picked" nor "second" may reach the log, and the target (1, 1, 1) must not
    // replace the first one.
    item->PickUp(&carrier->transform(), {1, 1, 1}, 0.5f, glm::vec3(0), false, true,
                 [&](BackpackItem*) { log.push_back("second"); }); // already picked: ignored
    Frames(3);
    const glm::vec3 before = item->Position();
    // Drops the item 3 frames into a 30-frame move, so the callback in the log comes from the
    // interruption and not from arrival.
    item->Drop();
    EXPECT_EQ(log, (std::vector<std::string>{"picked", "callback", "dropped"}));
    EXPECT_FALSE(item->IsPicked);
    EXPECT_EQ(item->transform().Parent(), nullptr);
    ExpectNear(item->Position(), before, 1e-5f);
    Frames(3);
    ExpectNear(item->Position(), before, 1e-5f, "the move stopped with the drop");
    // These events belong to the class, not to this item, and the handlers refer to the local log,
    // so they have to be disconnected before it goes out of scope.
    picked.Disconnect();
    dropped.Disconnect();
}

TEST_F(BackpackItemTest, DestroyedItemEndsItsMoveWithoutTheCallback) {
    BackpackItem* item = MakeItem();
    item->MoveLocal({1, 0, 0}, 0.1f, glm::vec3(0), false, Record());
    item->DestroyItem();
    // The move would have ended after 6 frames, so ten are enough for a late callback to show.
    Frames(10);
    EXPECT_TRUE(calls.empty());
}

} // namespace
