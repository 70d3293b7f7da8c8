// A new player in the game's own scene (built from hud_level.json beside this file) buys the first
// line, selects its tubes machine and upgrades it by tapping the HUD's upgrade button, all through
// the real pointer path; after the focus-loss save, the real binary starts afresh from the same save
// and reports the bought line and the station's upgrade state.
#include "ScreenProbe.h"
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

using UpgradeThroughHud = play::StoreTest;

TEST_F(UpgradeThroughHud, BuySelectUpgradeSaveAndFindItAgain) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(LevelFile, data, error)) << error;
    scene = std::make_unique<Scene>();
    BuildGameScene(*scene, data);
    Frames(40); // loaded; the event system is on and the camera is on the first line
    LevelController* controller = LevelController::Instance;
    ProductionLine* line = controller->currentLevel->GetProductionLine(0);
    Currency& gold = CurrencyController::Instance->Gold;
    HUD* hud = HUD::Instance;
    ASSERT_TRUE(hud && hud->IsOpen());
    ASSERT_EQ(gold.Amount, 50u);

    Tap(play::BoxOnScreen(line->placeholder.container)); // free
    ASSERT_TRUE(line->IsBought);

    TubesMachine* station = line->tubesMachine();
    Tap(play::BoxOnScreen(station->gameObject()));
    ASSERT_EQ(controller->CurrentSelectable, station);
    Frames(40); // the station's view and the station group
    ASSERT_EQ(hud->CurrentGroupIndex(), HUD::StationGroup);
    UpgradeInfoPanel* panel = hud->UpgradeInfoPanel;
    EXPECT_EQ(panel->levelText->text, "等级 1");
    EXPECT_EQ(panel->priceText->text, "10");

    Tap(play::Centre(*panel->upgradeButton)); // completes the first upgrade (one step)
    EXPECT_EQ(gold.Amount, 40u);
    EXPECT_EQ(station->currentUpgradeIndex, 1);
    Frames(10);
    Tap(play::Centre(*panel->upgradeButton)); // the first of two steps of the next
    EXPECT_EQ(gold.Amount, 25u);
    EXPECT_EQ(station->CurrentUpgrade()->CurrentProgress(), 1);
    EXPECT_EQ(panel->levelText->text, "等级 3");

    Tap(play::Centre(*hud->backButton));
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    EXPECT_EQ(hud->CurrentGroupIndex(), HUD::MainGroup);

    scene->NotifyFocusLost(); // the game's only save
    scene.reset();
    SaveStore::Close();

    const Json r = play::RunGame(dir, "--frames 3 --level '" + LevelFile.string() + "'");
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    EXPECT_EQ(r["gold"], 25);
    const Json& tubes = r["lines"][0]["stations"]["tubes"];
    EXPECT_EQ(tubes["upgrade_index"], 1);
    EXPECT_EQ(tubes["progress"], 1);
    EXPECT_EQ(tubes["level"], 3);
}

} // namespace
