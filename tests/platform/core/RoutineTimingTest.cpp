// When a waiting routine resumes, whichever callback it was started from.
#include "../ui/UiTestScene.h"

#include "platform/ui/PointerEvents.h"

#include <string>

namespace {

// BetweenFrames matches no callback in Prober; the test calls Begin itself, outside a running
// frame.
enum class From { OnStart, Update, FixedUpdate, LateUpdate, Click, BetweenFrames };
enum class Await { NextFrame, Seconds, UnscaledSeconds };

// Starts one routine from the callback that from selects and notes the frame numbers at which it
// started and resumed. The other callbacks run too but do nothing.
struct Prober : Component, IPointerClickHandler {
    From from = From::Update;
    Await wait = Await::NextFrame;
    // -1 means not yet happened, which the test relies on to tell a routine that never started
    // from one started in frame 0.
    int64_t startedAt = -1, resumedAt = -1;

    void Begin() {
        // Update and its siblings come round again each frame; without this guard a later call
        // would overwrite startedAt and start a second probe.
        if (startedAt >= 0) return;
        // Noted before StartRoutine, because the routine's first part already runs inside that
        // call.
        startedAt = Time::FrameCount();
        StartRoutine(Probe());
    }
    Routine Probe() {
        switch (wait) {
        case Await::NextFrame:
            co_await NextFrame{};
            break;
        case Await::Seconds:
            co_await WaitSeconds{0.1f};
            break;
        case Await::UnscaledSeconds:
            co_await WaitUnscaledSeconds{0.1f};
            break;
        }
        resumedAt = Time::FrameCount();
    }
    void OnStart() override {
        if (from == From::OnStart) Begin();
    }
    void Update() override {
        if (from == From::Update) Begin();
    }
    void FixedUpdate() override {
        if (from == From::FixedUpdate) Begin();
    }
    void LateUpdate() override {
        if (from == From::LateUpdate) Begin();
    }
    void OnPointerClick(PointerEventData&) override {
        if (from == From::Click) Begin();
    }
};

struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; } // failures name the case
    From from;
    Await wait;
    int framesLater; // at 60 fps and time scale 0.5
};

struct RoutineTiming : UiTestScene, ::testing::WithParamInterface<Case> {};

TEST_P(RoutineTiming, ResumesOnTheFirstFrameItsWaitIsOver) {
    const Case& c = GetParam();
    Time::SetTimeScale(0.5f); // a scaled 0.1 s then lasts 12 frames, an unscaled one 6
    // The box has to cover the origin, since the click cases press and release there.
    Prober* p = Box("Prober", nullptr, {0, 0}, {200, 200})->gameObject()->AddComponent<Prober>();
    // Set before the first frame runs, so that OnStart already sees the chosen case.
    p->from = c.from;
    p->wait = c.wait;
    Frame(3);
    if (c.from == From::BetweenFrames) p->Begin();
    if (c.from == From::Click) {
        MouseDown(Screen({0, 0}));
        MouseUp(Screen({0, 0}));
    }
    Frame(2);
    ASSERT_GE(p->startedAt, 0) << "the routine never started";
    // Runs on until two frames past the expected resume. With a 12-frame wait and 4 frames gone,
    // that is 12 + 2 - 4 = 10 more. The margin lets a late resume show up as a wrong difference
    // instead of a missing one.
    Frame(c.framesLater + 2 - static_cast<int>(Time::FrameCount() - p->startedAt));
    // Exact equality catches an early resume as well as a late one; a routine that never resumed
    // leaves -1 and fails too.
    EXPECT_EQ(p->resumedAt - p->startedAt, c.framesLater);
}

// Every starting point is paired with every wait. The expected count depends on the wait alone: 1,
// 12 or 6 frames, wherever the routine began.
constexpr Case kCases[] = {
    {"NextFrameFromOnStart", From::OnStart, Await::NextFrame, 1},
    {"NextFrameFromUpdate", From::Update, Await::NextFrame, 1},
    {"NextFrameFromFixedUpdate", From::FixedUpdate, Await::NextFrame, 1},
    {"NextFrameFromLateUpdate", From::LateUpdate, Await::NextFrame, 1},
    {"NextFrameFromAClick", From::Click, Await::NextFrame, 1},
    {"NextFrameFromBetweenFrames", From::BetweenFrames, Await::NextFrame, 1},
    {"SecondsFromOnStart", From::OnStart, Await::Seconds, 12},
    {"SecondsFromUpdate", From::Update, Await::Seconds, 12},
    {"SecondsFromFixedUpdate", From::FixedUpdate, Await::Seconds, 12},
    {"SecondsFromLateUpdate", From::LateUpdate, Await::Seconds, 12},
    {"SecondsFromAClick", From::Click, Await::Seconds, 12},
    {"SecondsFromBetweenFrames", From::BetweenFrames, Await::Seconds, 12},
    {"UnscaledSecondsFromOnStart", From::OnStart, Await::UnscaledSeconds, 6},
    {"UnscaledSecondsFromUpdate", From::Update, Await::UnscaledSeconds, 6},
    {"UnscaledSecondsFromFixedUpdate", From::FixedUpdate, Await::UnscaledSeconds, 6},
    {"UnscaledSecondsFromLateUpdate", From::LateUpdate, Await::UnscaledSeconds, 6},
    {"UnscaledSecondsFromAClick", From::Click, Await::UnscaledSeconds, 6},
    {"UnscaledSecondsFromBetweenFrames", From::BetweenFrames, Await::UnscaledSeconds, 6},
};

// GoogleTest builds test names from these strings, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Routines, RoutineTiming, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
