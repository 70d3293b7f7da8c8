// A line scene (gold, save store, stations) with a canvas and an event system, for widgets that the
// stations drive; taps go through the real pointer path at an element's screen position.
#pragma once

#include "../core/LineFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace widgettest {

class WidgetTest : public linetest::LineTest {
protected:
    void SetUp() override {
        LineTest::SetUp();
        Scene::BuildScope build(*scene);
        GameObject* root = scene->CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }
    // The centre of the element on screen, as laid out now.
    static glm::vec2 OnScreen(const RectTransform& rt) {
        Canvas::ForceUpdateCanvases();
        glm::vec2 c[4];
        rt.GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    void Tap(glm::vec2 p) {
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frame();
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frame();
    }
    void Tap(const RectTransform& rt) { Tap(OnScreen(rt)); }

    Canvas* canvas = nullptr;
};

} // namespace widgettest
