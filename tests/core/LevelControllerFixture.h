// The game scene built from data/level.json (edited per test) over a real save store in a temp
// directory, driven frame by frame with queued pointer events so that PlayerController dispatches.
#pragma once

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

// World centre of the box collider on `go` (a station's pick box, a placeholder's buy box).
inline glm::vec3 BoxCenter(const GameObject* go) {
    return go->GetComponent<BoxCollider>()->GetBounds().center;
}

class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        dir = FreshTestDirectory();
        SaveStore::Open(dir / "save.db");
    }
    void TearDown() override {
        scene.reset();
        SaveStore::Close();
        fs::remove_all(dir);
        ResetProcessState();
    }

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
        ASSERT_TRUE(ParseSceneData(j.dump(), "level.json", data, error)) << error;
        scene = std::make_unique<Scene>();
        BuildGameScene(*scene, data);
        controller = LevelController::Instance;
        ASSERT_NE(controller, nullptr);
        level = controller->currentLevel;
        ASSERT_NE(level, nullptr);
        if (beforeStart) beforeStart(*controller);
        Frames(40); // loads, then lets the camera settle on the selected line's view
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }

    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(world));
    }
    // A press (one frame) and a release (the next) on the screen point over `world`.
    void Press(const glm::vec3& world) {
        const glm::vec2 p = ScreenOf(world);
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frames(1);
    }
    void Release(const glm::vec3& world) {
        const glm::vec2 p = ScreenOf(world);
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frames(1);
    }
    void Tap(const glm::vec3& world) {
        Press(world);
        Release(world);
    }
    // What a ray through the screen point over `world` hits first on the layers of `mask`.
    GameObject* RayHit(const glm::vec3& world, uint32_t mask) const {
        RaycastHit hit;
        const Ray ray = CameraController::Instance->camera->GetScreenPointRay(ScreenOf(world));
        return Physics::Raycast(ray, 1000, mask, hit) ? hit.collider->gameObject() : nullptr;
    }

    ProductionLine* Line(int i) const { return level->GetProductionLine(i); }
    Currency& Gold() const { return CurrencyController::Instance->Gold; }

    fs::path dir;
    std::unique_ptr<Scene> scene;
    LevelController* controller = nullptr;
    Level* level = nullptr;
};

} // namespace leveltest
