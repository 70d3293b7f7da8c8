// Where the headless game shows things, found by building the same scene in the test's own process
// for a new player (no save store open) and walking it through the states the test's input will:
//
//   ScreenProbe probe;            // data/level.json, built after a reset of everything process-wide
//   probe.Frames(1);
//   glm::vec2 at = probe.BoxCenter(line->placeholder.container);
//
// The scene is torn down and the process state reset again when the probe goes, before the test runs
// the real binary.
#pragma once

#include "../TestState.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class ScreenProbe {
public:
    // On a screen of `size` pixels (the headless default unless given).
    explicit ScreenProbe(glm::ivec2 size = {1080, 1920}) {
        SceneData data;
        std::string error;
        EXPECT_TRUE(LoadSceneData(std::filesystem::path(JL_SOURCE_DIR) / "data" / "level.json", data, error))
            << error;
        ResetProcessState();
        Input::SetScreenSize(size.x, size.y);
        scene.emplace();
        BuildGameScene(*scene, data);
    }
    ~ScreenProbe() {
        scene.reset();
        ResetProcessState();
    }
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }
    static glm::vec2 Screen(glm::vec3 world) {
        return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(world));
    }
    // The centre of the object's pick box.
    static glm::vec2 BoxCenter(const GameObject* go) {
        return Screen(go->GetComponent<BoxCollider>()->GetBounds().center);
    }

    std::optional<Scene> scene;
};
