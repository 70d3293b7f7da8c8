/*
 * Checks when coroutines started by a component run on, and what stops them. Runner's routines
 * push numbers into marks at each stage, so the list shows the order and the frame in which a
 * stage was reached. Starting one runs it to its first wait; after that only the scene's frames
 * resume it.
 */
#include "../../e2e/Play.h"
#include "TestState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Runner : Component {
    std::vector<int> marks;
    Routine Steps() {
        marks.push_back(0);
        co_await NextFrame{};
        marks.push_back(1);
        co_await WaitSeconds{0.1f};
        marks.push_back(2);
    }
    Routine Forever() {
        for (;;) {
            // One mark per frame it runs in, so the number of marks shows whether it is still
            // going.
            marks.push_back(static_cast<int>(Time::FrameCount()));
            co_await NextFrame{};
        }
    }
    Routine Child() {
        marks.push_back(10);
        co_await NextFrame{};
        marks.push_back(11);
    }
    Routine Parent() {
        co_await Child();
        marks.push_back(12);
    }
    Routine Unscaled() {
        co_await WaitUnscaledSeconds{0.1f};
        marks.push_back(99);
    }
};

struct RoutineFixture : ::testing::Test {
    RoutineFixture() { ResetProcessState(); }
    ~RoutineFixture() override { ResetProcessState(); }
    Scene scene;
    // Declared after the scene because its initializer uses it; members are built in this order.
    Runner* r = scene.CreateObject("r")->AddComponent<Runner>();
    void Frames(int n) { play::Frames(scene, n); }
};

TEST_F(RoutineFixture, FirstPartRunsAtOnceThenFramesAndSeconds) {
    r->StartRoutine(r->Steps());
    EXPECT_EQ(r->marks, (std::vector<int>{0}));
    Frames(1);
    EXPECT_EQ(r->marks, (std::vector<int>{0, 1}));
    Frames(5); // 5/60 s < 0.1 s
    EXPECT_EQ(r->marks.size(), 2u);
    // The wait began in the first frame, so the sixth frame after that completes 0.1 s.
    Frames(1); // 6/60 s
    EXPECT_EQ(r->marks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, DeactivationStopsAndReactivationDoesNotRestart) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    Frames(2);
    size_t before = r->marks.size();
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(scene.Routines().IsRunning(h));
    r->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(r->marks.size(), before);
}

TEST_F(RoutineFixture, StopByHandleAndDisabledComponentKeepsRunning) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    r->SetEnabled(false); // only object deactivation stops routines
    Frames(2);
    // One mark from the start and two from the frames.
    EXPECT_EQ(r->marks.size(), 3u);
    r->StopRoutine(h);
    // Stopping also empties the caller's handle.
    EXPECT_FALSE(h);
    Frames(2);
    EXPECT_EQ(r->marks.size(), 3u);
}

TEST_F(RoutineFixture, AwaitedChildRunsThenParentContinues) {
    RoutineHandle h = r->StartRoutine(r->Parent());
    EXPECT_EQ(r->marks, (std::vector<int>{10}));
    // The child ends in this frame, but the parent goes on only in the next.
    Frames(1);
    EXPECT_EQ(r->marks, (std::vector<int>{10, 11}));
    Frames(1);
    EXPECT_EQ(r->marks, (std::vector<int>{10, 11, 12}));
    EXPECT_FALSE(scene.Routines().IsRunning(h));
}

TEST_F(RoutineFixture, UnscaledWaitIgnoresTimeScale) {
    Time::SetTimeScale(0);
    r->StartRoutine(r->Unscaled());
    r->StartRoutine(r->Steps());
    // 8/60 s = 0.13 s, past the unscaled wait. NextFrame doesn't depend on the time scale either,
    // so Steps gets as far as mark 1.
    Frames(8);
    EXPECT_EQ(r->marks.back(), 99); // scaled wait still pending under time scale 0
    EXPECT_EQ(std::count(r->marks.begin(), r->marks.end(), 2), 0);
}

TEST_F(RoutineFixture, DestroyedOwnerStopsRoutines) {
    r->StartRoutine(r->Forever());
    scene.Destroy(r->gameObject());
    Frames(1);
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

} // namespace
