// Where the game shows things on screen (play:: beside Play.h's helpers), and a probe that finds
// them for the headless game by building the same scene in the test's own process for a new player
// (no save store open) and walking it through the states the test's input will:
//
//   ScreenProbe probe;            // data/level.json, built after a reset of everything process-wide
//   probe.Frames(1);
//   glm::vec2 at = play::BoxOnScreen(line->placeholder.container);
//
// The scene is torn down and the process state reset again when the probe goes, before the test runs
// the real binary.
#pragma once

#include "../TestState.h"
#include "Play.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveStore.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "tube/Pin.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/HUD.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace play {

// Where the main camera shows `world`, in screen pixels.
inline glm::vec2 ScreenPoint(glm::vec3 world) {
    return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(world));
}
// The world centre of the box collider on `go` (a station's pick box, a placeholder's buy box).
inline glm::vec3 BoxCenter(const GameObject* go) {
    return go->GetComponent<BoxCollider>()->GetBounds().center;
}
inline glm::vec2 BoxOnScreen(const GameObject* go) {
    return ScreenPoint(BoxCenter(go));
}
inline glm::vec2 Centre(const HyperCasualButton& button) {
    return Centre(*button.baseRect);
}

// A save in `dir` of a player past the first-run tutorial, which would hold them to its own steps.
inline void SavePastTheTutorial(const std::filesystem::path& dir) {
    ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    SaveStore::Save("IsTutorialFinished", true);
    SaveStore::Close();
}

} // namespace play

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

    void Frames(int n) { play::Frames(*scene, n); }

    std::optional<Scene> scene;
};

// Where a new player's first line is on the headless screen: its placeholder; `settle` frames after
// it is bought, its stations and the HUD's back button; once its tubes machine is selected and the
// view has settled, the two ends of a cut beside the first nozzle (nozzle-relative `cutFrom`, `cutTo`).
// In the machine's view also its upgrade button and the way out of its first pin (backwards); in the
// sell area's own view, the sell area.
// Where a finger buys line 0 (its plate) and then selects its tubes machine, on a screen of `size`.
struct PlateAndMachine {
    glm::vec2 plate, machine;
};
inline PlateAndMachine ProbePlateAndMachine(glm::ivec2 size = {1080, 1920}) {
    ScreenProbe probe(size);
    probe.Frames(1);
    ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
    PlateAndMachine p{play::BoxOnScreen(line->placeholder.container), {}};
    EXPECT_TRUE(line->TryToBuy());
    probe.Frames(90);
    p.machine = play::BoxOnScreen(line->tubesMachine()->gameObject());
    return p;
}

struct FirstLineOnScreen {
    glm::vec2 placeholder, machine, container, sell, back, upgrade, pinFrom, pinTo, cutFrom, cutTo;
    glm::vec2 sellAtWork; // the sell area in its own view, where taps speed it up
};
inline FirstLineOnScreen ProbeFirstLine(int settle, glm::vec3 cutFrom, glm::vec3 cutTo) {
    ScreenProbe probe; // the input's default 1080 x 1920, as the headless binary's
    FirstLineOnScreen p{};
    probe.Frames(1);
    ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
    p.placeholder = play::BoxOnScreen(line->placeholder.container);
    EXPECT_TRUE(line->TryToBuy());
    probe.Frames(settle);
    p.machine = play::BoxOnScreen(line->tubesMachine()->gameObject());
    p.container = play::BoxOnScreen(line->container()->gameObject());
    p.sell = play::BoxOnScreen(line->sellArea()->gameObject());
    line->tubesMachine()->Select();
    probe.Frames(150);
    p.back = play::Centre(*HUD::Instance->backButton); // it shows in a station's view only
    p.upgrade = play::Centre(*HUD::Instance->UpgradeInfoPanel->upgradeButton);
    const Pin* pin = line->tubesMachine()->pins.at(0);
    p.pinFrom = play::ScreenPoint(pin->transform().Position());
    p.pinTo = play::ScreenPoint(pin->transform().Position() - pin->transform().Forward());
    const glm::vec3 nozzle = line->tubesMachine()->tubeExtruders.at(0)->transform().Position();
    p.cutFrom = play::ScreenPoint(nozzle + cutFrom);
    p.cutTo = play::ScreenPoint(nozzle + cutTo);
    line->sellArea()->Select();
    probe.Frames(150);
    p.sellAtWork = play::BoxOnScreen(line->sellArea()->gameObject());
    return p;
}
