// Shared set-up for the sell area's tests: a scene on a clean 60 fps clock and helpers that make
// carriable items and step frames.
#pragma once

#include "../e2e/Play.h"
#include "TestState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "station/BackpackItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace selltest {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct SellTest : ::testing::Test {
    static constexpr float Dt = 1 / 60.f;

    SellTest() {
        ResetProcessState();
        Random::Seed(5);
        scene = std::make_unique<Scene>();
        Frame(); // the clock now reports a 60 fps frame time
    }
    ~SellTest() override {
        scene.reset();
        ResetProcessState();
    }

    void Frame() { Frames(1); }
    void Frames(int n) { play::Frames(*scene, n, Dt); }

    BackpackItem* MakeItem(int id = 0, const glm::vec3& position = {0, 0, 0}) {
        GameObject* go = scene->CreateObject("Item");
        go->transform().SetPosition(position);
        auto* item = go->AddComponent<BackpackItem>();
        item->id = id;
        return item;
    }

    std::unique_ptr<Scene> scene;
};

} // namespace selltest
