// A scene with one canvas, an event system and helpers to build rects and drive the mouse.
#pragma once

#include "TestState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

struct UiTestScene : ::testing::Test {
    // Owns the objects of the test. The raw pointers below, and those the helpers return, are
    // valid only while the scene lives.
    std::unique_ptr<Scene> scene;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    static constexpr float Dt = 1 / 60.f;

    UiTestScene() {
        ResetProcessState();
        scene = std::make_unique<Scene>();
        GameObject* root = scene->CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        events = scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    ~UiTestScene() override {
        // The scene goes first, so whatever its destruction still changes in the process-wide
        // state is wiped by the reset that follows.
        scene.reset();
        ResetProcessState();
    }

    Transform* Root() { return &canvas->transform(); }

    // A null parent means the canvas. The size is a size delta, added to the span between the
    // anchors: with stretched anchors, 0 fills the parent and a negative value makes the rect
    // smaller.
    RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = scene->CreateObject(name, parent ? parent : Root());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A centred box with an image on it.
    Image* Box(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt->gameObject()->AddComponent<Image>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Input queued before this call is taken up here, ahead of the tick, so the components
            // see it in the same frame.
            Input::BeginFrame();
            scene->Tick(Dt);
            scene->EndFrame();
        }
    }
    // Adding 0.5 rounds to the nearest frame count, so half a second gives 30 frames even if the
    // division lands just below 30.
    void Seconds(float s) { Frame(static_cast<int>(s / Dt + 0.5f)); }
    // Each mouse helper runs a frame of its own, so a press and its release never fall into the
    // same frame.
    void MouseDown(glm::vec2 p) {
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frame();
    }
    void MouseMove(glm::vec2 p) {
        Input::QueueMouseMove(p.x, p.y);
        Frame();
    }
    void MouseUp(glm::vec2 p) {
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frame();
    }
    // Screen point of a canvas point given relative to the screen centre (canvas scale 1 at 1080x1920).
    static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(540, 960) + fromCentre; }
};
