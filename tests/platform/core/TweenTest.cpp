/*
 * Steps the tween engine by hand and checks the values its setters write into local variables. No
 * scene takes part: time moves only when a test calls Tweens::Update, through Run or a loop of its
 * own. Tweens and the time scale are reached through static calls, so the fixture resets process
 * state before and after each test.
 */
#include "platform/tween/Tween.h"
#include "TestState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace {

struct TweenFixture : ::testing::Test {
    TweenFixture() { ResetProcessState(); }
    ~TweenFixture() override { ResetProcessState(); }
    // Passes both the scaled and the plain step, so a tween can follow either clock. The small
    // margin in the loop keeps rounding in t from adding a step: 0.5 s gives 50 steps of 0.01 s.
    static void Run(float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds - 1e-5f; t += dt)
            Tweens::Update(dt * Time::TimeScale(), dt);
    }
};

TEST_F(TweenFixture, KillByIdDoesNotComplete) {
    float v = 0;
    bool completed = false;
    // The tween is found by the address of this variable; the number in it plays no part.
    int id = 0;
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
        .SetId(&id)
        .SetEase(Ease::Linear)
        .OnComplete([&] { completed = true; });
    Run(0.5f);
    EXPECT_NEAR(v, 0.5f, 0.02f);
    EXPECT_EQ(Tweens::Kill(&id), 1);
    // Long enough for the tween to have reached its end had it survived the kill.
    Run(1.f);
    EXPECT_NEAR(v, 0.5f, 0.02f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Tweens::IsTweening(&id));
}

TEST_F(TweenFixture, SequenceTiming) {
    float a = 0, b = 0, c = 0;
    std::vector<float> callbackAt;
    float clock = 0;
    SequenceRef s = Tweens::Sequence();
    // Timeline: a runs 0 to 0.2 s and b, joined to it, 0 to 0.4 s. The interval follows the longer
    // of the two and ends at 0.5 s, where the callback sits; c then runs to 0.7 s, the total
    // duration.
    s.Append(Tweens::FromTo<float>(
                 0, 1, [&](float x) { a = x; }, 0.2f)
                 .SetEase(Ease::Linear))
        .Join(Tweens::FromTo<float>(
                  0, 1, [&](float x) { b = x; }, 0.4f)
                  .SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { callbackAt.push_back(clock); })
        .Append(Tweens::FromTo<float>(
                    0, 1, [&](float x) { c = x; }, 0.2f)
                    .SetEase(Ease::Linear));
    EXPECT_NEAR(s.Duration(), 0.7f, 1e-5f);
    auto step = [&](float s) {
        for (float t = 0; t < s - 1e-5f; t += 0.01f) {
            // The clock moves before Update, so a callback fired in this step records the step's
            // end time. That is why callbackAt may be off by one step of 0.01 s.
            clock += 0.01f;
            Tweens::Update(0.01f, 0.01f);
        }
    };
    step(0.2f);
    EXPECT_NEAR(a, 1, 1e-4);
    EXPECT_NEAR(b, 0.5f, 0.03f);
    EXPECT_EQ(c, 0);
    step(0.31f); // just past 0.5 s: after the interval, the callback ran once
    ASSERT_EQ(callbackAt.size(), 1u);
    EXPECT_NEAR(callbackAt[0], 0.5f, 0.011f);
    step(0.3f);
    EXPECT_NEAR(c, 1, 1e-4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, UnscaledRunsAtFullSpeedUnderTimeScale) {
    Time::SetTimeScale(0.25f);
    float scaled = 0, unscaled = 0;
    Tweens::FromTo<float>(
        0, 1, [&](float x) { scaled = x; }, 1.f)
        .SetEase(Ease::Linear);
    Tweens::FromTo<float>(
        0, 1, [&](float x) { unscaled = x; }, 1.f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    // Half a second at a quarter speed is 0.125 s of scaled time, so the two one-second tweens end
    // up at 0.125 and 0.5.
    Run(0.5f);
    EXPECT_NEAR(unscaled, 0.5f, 0.02f);
    EXPECT_NEAR(scaled, 0.125f, 0.02f);
}

TEST_F(TweenFixture, OutBackOvershootsAndClampsAsWindowsUseIt) {
    // 1 + (s+1)(x-1)^3 + s(x-1)^2 with s = 1.70158
    const float s = 1.70158f;
    for (float x : {0.f, 0.2f, 0.37f, 0.5f, 0.8f, 1.f}) {
        float expect = 1 + (s + 1) * std::pow(x - 1, 3.f) + s * std::pow(x - 1, 2.f);
        EXPECT_NEAR(Evaluate(Ease::OutBack, x), expect, 1e-5);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.5f), 1.f); // overshoots...
    // ...so a clamped window reaches its end after about 37 % of the time.
    float firstAtOne = -1;
    for (int i = 0; i <= 1000; ++i) {
        float x = static_cast<float>(i) / 1000;
        if (std::clamp(Evaluate(Ease::OutBack, x), 0.f, 1.f) >= 1.f) {
            firstAtOne = x;
            break;
        }
    }
    // The curve crosses 1 where (s+1)(x-1) + s = 0, so x = 1 / (s+1) = 1 / 2.70158, about 0.370.
    EXPECT_NEAR(firstAtOne, 0.37f, 0.01f);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
}

TEST_F(TweenFixture, YoyoLoopsAndEndlessRestart) {
    float v = 0;
    Tweens::FromTo<float>(
        0, 1, [&](float x) { v = x; }, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    // The first loop ends at 0.5 s; the remaining 0.25 s is half of the way back.
    Run(0.75f);
    EXPECT_NEAR(v, 0.5f, 0.03f); // coming back
    // Now at 1.05 s, past both loops. An even number of yoyo loops ends at the start value, and
    // the finished tween leaves the active list.
    Run(0.3f);
    EXPECT_NEAR(v, 0.f, 1e-5f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    int id;
    float w = 0;
    Tweens::FromTo<float>(
        0, 1, [&](float x) { w = x; }, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetId(&id);
    // Two full loops and half of a third, which started again from 0.
    Run(1.25f);
    EXPECT_NEAR(w, 0.5f, 0.03f);
    EXPECT_TRUE(Tweens::IsTweening(&id));
}

// A looped sequence that moves one value there and back (a pulse, a hint's stroke): in every loop the
// value follows the step the playhead is in, not a later step rewound to its start.
TEST_F(TweenFixture, ALoopedSequenceOfStepsOnOneValueFollowsTheCurrentStepInEveryLoop) {
    struct Case {
        const char* name;
        LoopType loops;
        std::vector<std::pair<float, float>> valueAt; // seconds → value
    };
    // One loop is 2 s: up for 1 s, then down for 1 s. At 2.25 s restart is 0.25 s into a new
    // climb; yoyo plays the loop backwards from its end, at 1.75 s of the sequence, which is also
    // 0.25.
    const Case cases[] = {
        {"restart", LoopType::Restart, {{0.25f, 0.25f}, {0.75f, 0.75f}, {1.25f, 0.75f}, {2.25f, 0.25f}}},
        {"yoyo", LoopType::Yoyo, {{0.25f, 0.25f}, {1.25f, 0.75f}, {2.25f, 0.25f}, {3.25f, 0.75f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        int id = 0;
        // No start value is given, only a getter. v is still 0 when the sequence is built, so the
        // step down to 0 works only if its start is read after the step up has reached 1.
        const auto to = [&](float target) {
            return Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, target, 1.f)
                .SetEase(Ease::Linear);
        };
        Tweens::Sequence().SetId(&id).Append(to(1)).Append(to(0)).SetLoops(-1, c.loops);
        float now = 0;
        for (const auto& [seconds, value] : c.valueAt) {
            // The table holds absolute times, while Run takes the time to add.
            Run(seconds - now);
            now = seconds;
            EXPECT_NEAR(v, value, 0.02f) << "at " << seconds << " s";
        }
        // The sequence never ends by itself, and its setters refer to v, which goes out of scope
        // with this pass.
        Tweens::Kill(&id);
    }
}

TEST_F(TweenFixture, PunchReturnsToStartAndDelayedCallFires) {
    glm::vec3 rot{0};
    Tweens::Punch([&] { return rot; }, [&](const glm::vec3& r) { rot = r; }, {0, 0, 10}, 0.5f, 7, 1);
    float maxZ = 0;
    // 60 steps make 0.6 s, beyond the 0.5 s of the punch, so the last value is the settled one
    // while maxZ keeps the largest swing.
    for (int i = 0; i < 60; ++i) {
        Tweens::Update(0.01f, 0.01f);
        maxZ = std::max(maxZ, std::abs(rot.z));
    }
    EXPECT_GT(maxZ, 3.f);
    EXPECT_NEAR(rot.z, 0, 1e-4);

    bool fired = false;
    Tweens::DelayedCall(
        0.45f, [&] { fired = true; }, true);
    Run(0.44f);
    EXPECT_FALSE(fired);
    Run(0.02f);
    EXPECT_TRUE(fired);
}

} // namespace
