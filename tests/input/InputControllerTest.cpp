/*
 * Feeds an InputController one queued mouse or touch event per frame and compares the pointer
 * flags it then shows, joined into one string, with the expected text. A case is a list of frames,
 * and its loop queues the input first, runs one scene frame and reads the flags last. The fake
 * event system decides by x alone what lies under the pointer, so no real layout is needed.
 * Process state and scene are new for each case, as a press left open would leak into the next
 * one.
 */
#include "input/InputController.h"
#include "../e2e/Play.h"
#include "TestState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An interface with one button (x < 200) and one blocker panel (x > 900).
struct FakeEventSystem : EventSystem {
    GameObject* button = nullptr;
    GameObject* panel = nullptr;
    // Clears the list first, so hits of an earlier call can't stay in it. From 200 to 900, both
    // included, nothing is hit, which the cases count as the scene: x = 500 gives DownScene, x =
    // 100 gives DownUI.
    void RaycastAll(glm::vec2 p, std::vector<GameObject*>& out) const override {
        out.clear();
        if (p.x < 200) out.push_back(button);
        if (p.x > 900) out.push_back(panel);
    }
};

// Names the set flags in a fixed order that the expected strings must keep. Because the whole
// string is compared, a case also fails when one of these flags is set that it doesn't list.
std::string Flags(const InputController& c) {
    std::string s;
    auto add = [&](bool f, const char* n) {
        if (f) s += std::string(s.empty() ? "" : " ") + n;
    };
    add(c.GetPointerDown, "Down");
    add(c.GetPointerDownOnScene, "DownScene");
    add(c.GetPointerDownOnUI, "DownUI");
    add(c.GetPointerUp, "Up");
    add(c.GetPointerUpOnScene, "UpScene");
    add(c.GetPointerUpOnUI, "UpUI");
    add(c.GetPointerHeld, "Held");
    add(c.GetPointerHeldOnScene, "HeldScene");
    add(c.GetPointerHeldOnUI, "HeldUI");
    add(c.GetTouchHeld, "Touch");
    add(c.GetMouseHeld, "Mouse");
    add(c.GetSwipe, "Swipe");
    add(c.GetSwipeOnScene, "SwipeScene");
    add(c.GetSwipeOnUI, "SwipeUI");
    return s;
}

using Action = std::function<void()>;
Action Down(float x, float y) {
    // Copies x and y, since the action runs long after this call has returned.
    return [=] { Input::QueueMouseButton(0, true, x, y); };
}
Action Move(float x, float y) {
    return [=] { Input::QueueMouseMove(x, y); };
}
Action Up(float x, float y) {
    return [=] { Input::QueueMouseButton(0, false, x, y); };
}
Action TouchAt(TouchPhase ph, float x, float y) {
    return [=] { Input::QueueTouch(0, ph, x, y); };
}
Action Nothing() {
    return [] {};
}

struct Frame {
    Action input;
    std::string expect;
};
struct Case {
    const char* name;
    bool withBlocker;
    std::vector<Frame> frames;
};

TEST(InputController, PointerFlagsEdgeCases) {
    Log::SetQuiet(true);
    // The swipe cases fix its limits: a 50 px move after the press reports one, 100 px more in the
    // same press don't, and a new press can swipe again.
    const std::vector<Case> cases = {
        {"tap over two frames: down, then up, never held",
         false,
         {{Down(500, 500), "Down DownScene"}, {Up(500, 500), "Up UpScene"}, {Nothing(), ""}}},
        {"press on a button is on the UI only",
         false,
         {{Down(100, 500), "Down DownUI"}, {Nothing(), "Held HeldUI Mouse"}, {Up(100, 500), "Up UpUI"}}},
        {"50 px drag is one swipe per press",
         false,
         {{Down(500, 500), "Down DownScene"},
          {Move(550, 500), "Held HeldScene Mouse Swipe SwipeScene"},
          {Move(650, 500), "Held HeldScene Mouse"},
          {Up(650, 500), "Up UpScene"},
          {Down(500, 500), "Down DownScene"},
          {Move(560, 500), "Held HeldScene Mouse Swipe SwipeScene"}}},
        {"exactly 10 px is not a swipe",
         false,
         {{Down(500, 500), "Down DownScene"}, {Move(510, 500), "Held HeldScene Mouse"}}},
        {"with a blocker, a press outside changes nothing",
         true,
         {{Down(500, 500), ""},
          {Up(500, 500), ""},
          {Down(950, 500), "Down DownUI"},
          {Up(950, 500), "Up UpUI"}}},
        {"a cancelled touch counts as held",
         false,
         {{TouchAt(TouchPhase::Began, 500, 500), "Down DownScene"},
          {TouchAt(TouchPhase::Canceled, 500, 500), "Held HeldScene Touch"},
          {Nothing(), ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        Scene scene;
        auto* es = scene.CreateObject("es")->AddComponent<FakeEventSystem>();
        es->button = scene.CreateObject("button");
        es->panel = scene.CreateObject("panel");
        auto* input = scene.CreateObject("input")->AddComponent<InputController>();
        input->eventSystem = es;
        if (c.withBlocker) input->SetBlocker(es->panel);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Must come before the frame runs, or the flags would show this input one row late.
            c.frames[i].input();
            play::Frames(scene, 1);
            EXPECT_EQ(Flags(*input), c.frames[i].expect) << "frame " << i;
            if (c.withBlocker && i == 0) {
                EXPECT_FALSE(es->Enabled()) << "the interface gets no events";
            }
        }
    }
}

TEST(InputController, EventSystemStartsOffAndTheFirstFrameSwitchesItOn) {
    ResetProcessState();
    Scene scene;
    auto* es = scene.CreateObject("es")->AddComponent<EventSystem>();
    auto* input = scene.CreateObject("input")->AddComponent<InputController>();
    EXPECT_EQ(input->eventSystem, es); // takes the current one
    EXPECT_FALSE(es->Enabled());
    // Runs the frame by hand: input first, then one tick of 1/60 s.
    Input::BeginFrame();
    scene.Tick(1 / 60.f);
    EXPECT_TRUE(es->Enabled());
}

} // namespace
