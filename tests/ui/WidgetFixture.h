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

    using LineTest::Tap;
    void Tap(const RectTransform& rt) { Tap(play::Centre(rt)); }

    Canvas* canvas = nullptr;
};

} // namespace widgettest
