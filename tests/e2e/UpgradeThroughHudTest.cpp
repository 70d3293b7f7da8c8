// A new player in the game's own scene (built from hud_level.json beside this file) buys the first
// line, selects its tubes machine and upgrades it by tapping the HUD's upgrade button, all through
// the real pointer path; after the focus-loss save, the real binary starts afresh from the same save
// and reports the bought line and the station's upgrade state.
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
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "station/UpgradeMode.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UpgradeInfoPanel.h"
#include "ui/windows/HUD.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path LevelFile = fs::path(JL_SOURCE_DIR) / "tests" / "e2e" / "hud_level.json";

class UpgradeThroughHud : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        dir = FreshTestDirectory();
    }
    void TearDown() override {
        scene.reset();
        SaveStore::Close();
        ResetProcessState();
        fs::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            scene->Tick(1 / 60.f);
            scene->EndFrame();
        }
    }
    void Tap(glm::vec2 p) {
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frames(1);
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frames(1);
    }
    // Where the box on `go` (a pick or buy box) is on screen now.
    static glm::vec2 OnScreen(const GameObject* go) {
        const glm::vec3 center = go->GetComponent<BoxCollider>()->GetBounds().center;
        return glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(center));
    }
    // Where a button is on screen as laid out now: the layout may move, the tap follows it.
    static glm::vec2 OnScreen(const HyperCasualButton& button) {
        Canvas::ForceUpdateCanvases();
        glm::vec2 c[4];
        button.baseRect->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }

    fs::path dir;
    std::unique_ptr<Scene> scene;
};

TEST_F(UpgradeThroughHud, BuySelectUpgradeSaveAndFindItAgain) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(LevelFile, data, error)) << error;
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    scene = std::make_unique<Scene>();
    BuildGameScene(*scene, data);
    Frames(40); // loaded; the event system is on and the camera is on the first line
    LevelController* controller = LevelController::Instance;
    ProductionLine* line = controller->currentLevel->GetProductionLine(0);
    Currency& gold = CurrencyController::Instance->Gold;
    HUD* hud = HUD::Instance;
    ASSERT_TRUE(hud && hud->IsOpen());
    ASSERT_EQ(gold.Amount, 50u);

    Tap(OnScreen(line->placeholder.container)); // free
    ASSERT_TRUE(line->IsBought);

    TubesMachine* station = line->tubesMachine();
    Tap(OnScreen(station->gameObject()));
    ASSERT_EQ(controller->CurrentSelectable, station);
    Frames(40); // the station's view and the station group
    ASSERT_EQ(hud->CurrentGroupIndex(), HUD::StationGroup);
    UpgradeInfoPanel* panel = hud->UpgradeInfoPanel;
    EXPECT_EQ(panel->levelText->text, "等级 1");
    EXPECT_EQ(panel->priceText->text, "10");

    Tap(OnScreen(*panel->upgradeButton)); // completes the first upgrade (one step)
    EXPECT_EQ(gold.Amount, 40u);
    EXPECT_EQ(station->currentUpgradeIndex, 1);
    Frames(10);
    Tap(OnScreen(*panel->upgradeButton)); // the first of two steps of the next
    EXPECT_EQ(gold.Amount, 25u);
    EXPECT_EQ(station->CurrentUpgrade()->CurrentProgress(), 1);
    EXPECT_EQ(panel->levelText->text, "等级 3");

    Tap(OnScreen(*hud->backButton));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    EXPECT_EQ(hud->CurrentGroupIndex(), HUD::MainGroup);

    scene->NotifyFocusLost(); // the game's only save
    scene.reset();
    SaveStore::Close();

    const fs::path report = dir / "report.json";
    const std::string cmd = std::string(JL_BINARY) + " --headless --frames 3 --level '" + LevelFile.string() +
                            "' --save-dir '" + dir.string() + "' --report '" + report.string() + "' 2>'" +
                            (dir / "log.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    const Json r = Json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    EXPECT_EQ(r["gold"], 25);
    const Json& tubes = r["lines"][0]["stations"]["tubes"];
    EXPECT_EQ(tubes["upgrade_index"], 1);
    EXPECT_EQ(tubes["progress"], 1);
    EXPECT_EQ(tubes["level"], 3);
}

} // namespace
