// The game scene built from data/level.json (edited per test) over a real save store in a temp
// directory, driven frame by frame with queued pointer events so that PlayerController dispatches.
#pragma once

#include "../e2e/ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "station/UpgradeMode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace leveltest {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline Json DefaultLevelJson() {
    std::ifstream in(fs::path(JL_SOURCE_DIR) / "data" / "level.json");
    return Json::parse(in);
}

using play::BoxCenter;

class LevelControllerTest : public play::StoreTest {
protected:
    // A fresh game over the same save file, as after a restart. `edit` changes the scene data;
    // `beforeStart` runs after creation and before the first frame (which loads the level).
    void Build(const std::function<void(Json&)>& edit = {},
               const std::function<void(LevelController&)>& beforeStart = {}) {
        scene.reset();
        Tweens::KillAll();
        Json j = DefaultLevelJson();
        // A player past the first-run tutorial, unless the test allows it (TutorialTest does).
        j["levelController"]["isTutorialAllowed"] = false;
        if (edit) edit(j);
        SceneData data;
        std::string error;
        // Named as the bundled file, so that its level templates are found beside it.
        const std::string source = (fs::path(JL_SOURCE_DIR) / "data" / "level.json").string();
        ASSERT_TRUE(ParseSceneData(j.dump(), source, data, error)) << error;
        scene = std::make_unique<Scene>();
        BuildGameScene(*scene, data);
        controller = LevelController::Instance;
        ASSERT_NE(controller, nullptr);
        level = controller->currentLevel;
        ASSERT_NE(level, nullptr);
        if (beforeStart) beforeStart(*controller);
        Frames(40); // loads, then lets the camera settle on the selected line's view
    }

    static glm::vec2 ScreenOf(const glm::vec3& world) { return play::ScreenPoint(world); }
    // A press (one frame) and a release (the next) on the screen point over `world`.
    void Press(const glm::vec3& world) { play::Press(*scene, ScreenOf(world)); }
    void Release(const glm::vec3& world) { play::Release(*scene, ScreenOf(world)); }
    using StoreTest::Tap;
    void Tap(const glm::vec3& world) { Tap(ScreenOf(world)); }
    // What a ray through the screen point over `world` hits first on the layers of `mask`.
    GameObject* RayHit(const glm::vec3& world, uint32_t mask) const {
        RaycastHit hit;
        const Ray ray = CameraController::Instance->camera->GetScreenPointRay(ScreenOf(world));
        return Physics::Raycast(ray, 1000, mask, hit) ? hit.collider->gameObject() : nullptr;
    }

    ProductionLine* Line(int i) const { return level->GetProductionLine(i); }
    Currency& Gold() const { return CurrencyController::Instance->Gold; }

    LevelController* controller = nullptr;
    Level* level = nullptr;
};

} // namespace leveltest
