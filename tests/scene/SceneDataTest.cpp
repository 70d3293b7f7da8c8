#include "../line/LineFixture.h"
#include "effects/ParticlesController.h"

#include "core/LevelReport.h"
#include "effects/VibrationController.h"
#include "input/CameraController.h"
#include "input/VirtualCamera.h"
#include "platform/physics/Physics.h"
#include "platform/rope/scene/RopeWorld.h"
#include "scene/GameScene.h"
#include "scene/LevelBuilder.h"
#include "scene/SceneData.h"
#include "tube/AutoSaw.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace linetest;
using Json = nlohmann::json;

namespace {

const fs::path DefaultLevel = fs::path(JL_SOURCE_DIR) / "data" / "level.json";

Json DefaultJson() {
    std::ifstream in(DefaultLevel);
    return Json::parse(in);
}

TEST(SceneData, DefaultLevelFileLoads) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    ASSERT_EQ(data.lines.size(), 3u);
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const LineData& line = data.lines[i];
        EXPECT_EQ(line.id, static_cast<int>(i));
        EXPECT_GE(line.tubesMachine.upgrades.size(), 2u);
        EXPECT_GE(line.container.upgrades.size(), 2u);
        EXPECT_GE(line.sellArea.upgrades.size(), 2u);
    }
    EXPECT_EQ(data.lines[0].price, 0u);
    EXPECT_GT(data.lines[1].price, 0u);
    EXPECT_EQ(data.levelController.selectablesLayer, std::vector<std::string>{"Selectable"});
}

struct BrokenCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* message;
};

TEST(SceneData, BrokenFilesNameTheFaultyField) {
    const BrokenCase cases[] = {
        {"target 0", [](Json& j) { j["lines"][2]["container"]["upgrades"][3]["targetProgress"] = 0; },
         "data/level.json: lines[2].container.upgrades[3].targetProgress: expected an integer ≥ 1"},
        {"target text", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"][1]["targetProgress"] = "3"; },
         "data/level.json: lines[0].sellArea.upgrades[1].targetProgress: expected an integer ≥ 1"},
        {"target 2.5", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"][1]["targetProgress"] = 2.5; },
         "data/level.json: lines[0].sellArea.upgrades[1].targetProgress: expected an integer ≥ 1"},
        {"no price", [](Json& j) { j["lines"][1].erase("price"); },
         "data/level.json: lines[1].price: missing (expected an integer ≥ 0)"},
        {"negative price", [](Json& j) { j["lines"][1]["price"] = -5; },
         "data/level.json: lines[1].price: expected an integer ≥ 0"},
        {"price pair",
         [](Json& j) {
             j["lines"][0]["tubesMachine"]["upgrades"][2]["price"] = {1, 2, 3};
         },
         "data/level.json: lines[0].tubesMachine.upgrades[2].price: expected [x, y] with two numbers ≥ 0"},
        {"flag", [](Json& j) { j["lines"][0]["tubesMachine"]["upgrades"][1]["enableSaw"] = 1; },
         "data/level.json: lines[0].tubesMachine.upgrades[1].enableSaw: expected true or false"},
        {"auto data",
         [](Json& j) { j["lines"][1]["container"]["autoUpgradeData"].erase("stageIncomeMultiplier"); },
         "data/level.json: lines[1].container.autoUpgradeData.stageIncomeMultiplier: missing (expected a "
         "number ≥ 0)"},
        {"no upgrades", [](Json& j) { j["lines"][0]["sellArea"]["upgrades"] = Json::array(); },
         "data/level.json: lines[0].sellArea.upgrades: expected a list of at least one upgrade"},
        {"line id", [](Json& j) { j["lines"][1]["id"] = 2; },
         "data/level.json: lines[1].id: expected 1 (a line's id is its position in lines)"},
        {"station", [](Json& j) { j["lines"][2].erase("tubesMachine"); },
         "data/level.json: lines[2].tubesMachine: missing (expected an object)"},
        {"mask",
         [](Json& j) {
             j["levelController"]["buyableLayer"] = {"Buyable", "Shop"};
         },
         "data/level.json: levelController.buyableLayer[1]: expected a layer named in layers (\"Shop\" is "
         "none)"},
        {"selectables",
         [](Json& j) {
             j["levelController"]["selectablesLayer"] = {"Selectable", "Default"};
         },
         "data/level.json: levelController.selectablesLayer: expected a list with \"Selectable\" and without "
         "\"Default\""},
        {"layer index", [](Json& j) { j["layers"]["Buyable"] = 32; },
         "data/level.json: layers.Buyable: expected an integer from 1 to 31"},
        {"view",
         [](Json& j) {
             j["lines"][1]["sellArea"]["view"]["eulerAngles"] = {0, 0};
         },
         "data/level.json: lines[1].sellArea.view.eulerAngles: expected [x, y, z] with three numbers"},
        {"pick box",
         [](Json& j) {
             j["lines"][0]["container"]["collider"]["size"] = {1, -1, 1};
         },
         "data/level.json: lines[0].container.collider.size: expected [x, y, z] with three numbers ≥ 0"},
        {"buy box", [](Json& j) { j["lines"][2]["placeholderBox"].erase("center"); },
         "data/level.json: lines[2].placeholderBox.center: missing (expected [x, y, z] with three numbers)"},
        {"six extruders",
         [](Json& j) {
             Json& e = j["lines"][1]["tubesMachine"]["tubes"]["extruders"];
             e.push_back(e[0]);
         },
         "data/level.json: lines[1].tubesMachine.tubes.extruders: expected a list of 1 to 5 extruders"},
        {"tube length",
         [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["extruders"][2]["maxLength"] = 0; },
         "data/level.json: lines[0].tubesMachine.tubes.extruders[2].maxLength: expected a number > 0"},
        {"no eater",
         [](Json& j) {
             j["lines"][2]["tubesMachine"]["tubes"]["shredder"]["destroyerColliders"] = Json::array();
         },
         "data/level.json: lines[2].tubesMachine.tubes.shredder.destroyerColliders: expected a list of at "
         "least one "
         "box"},
        {"jelly colour",
         [](Json& j) {
             j["lines"][0]["tubesMachine"]["tubes"]["jellyColor"] = {1, 0, 0};
         },
         "data/level.json: lines[0].tubesMachine.tubes.jellyColor: expected [r, g, b, a] with four numbers ≥ "
         "0"},
        {"saw path", [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["autoSaw"].erase("points"); },
         "data/level.json: lines[0].tubesMachine.tubes.autoSaw.points: missing (expected a list of at least "
         "one "
         "point)"},
        {"pin", [](Json& j) { j["lines"][0]["tubesMachine"]["tubes"]["pins"][1]["pulloutThreshold"] = -1; },
         "data/level.json: lines[0].tubesMachine.tubes.pins[1].pulloutThreshold: expected a number ≥ 0"},
        {"rope layer", [](Json& j) { j["ropes"]["pieceLayer"] = "Pieces"; },
         "data/level.json: ropes.pieceLayer: expected a layer named in layers (\"Pieces\" is none)"},
        {"level id", [](Json& j) { j.erase("id"); }, "data/level.json: id: missing (expected an integer)"},
        {"root", [](Json& j) { j = Json::array(); }, "data/level.json: expected an object"},
    };
    for (const BrokenCase& c : cases) {
        Json j = DefaultJson();
        c.breakIt(j);
        SceneData data;
        data.id = 42;
        std::string error;
        EXPECT_FALSE(ParseSceneData(j.dump(), "data/level.json", data, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(data.id, 42) << c.what << ": the output is left as it was";
    }
}

TEST(SceneData, UnreadableFilesSayWhy) {
    SceneData data;
    std::string error;
    EXPECT_FALSE(LoadSceneData("/nonexistent/level.json", data, error));
    EXPECT_EQ(error, "/nonexistent/level.json: cannot be opened");
    EXPECT_FALSE(ParseSceneData("{\"id\": 0,\n  \"lines\": [}", "data/level.json", data, error));
    EXPECT_EQ(error.rfind("data/level.json: not valid JSON: parse error at line 2", 0), 0u) << error;
}

class SceneBuildTest : public LineTest {};

TEST_F(SceneBuildTest, DefaultLevelBuildsIntoLinesWithStationsAndReports) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(DefaultLevel, data, error)) << error;
    const int64_t errorsBefore = Log::Count(LogLevel::Error);
    BuildGameScene(*scene, data);
    EXPECT_EQ(Log::Count(LogLevel::Error), errorsBefore); // every view found the camera rig
    Level* level = scene->FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->ProductionLines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ProductionLine* line = level->ProductionLines[static_cast<size_t>(i)];
        EXPECT_EQ(line->Id(), i);
        EXPECT_EQ(line->Index(), i);
        EXPECT_EQ(line->level, level);
        for (ProductionSegment* s : StationsOf(line)) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->productionLine, line);
            EXPECT_FALSE(s->baseUpgrades.empty());
            EXPECT_EQ(Layers::LayerToName(s->gameObject()->Layer()), "Selectable");
            EXPECT_NE(s->virtualCamera, nullptr);
        }
        ASSERT_NE(line->virtualCamera, nullptr);
        EXPECT_EQ(line->virtualCamera->Priority(),
                  i == 0 ? CameraController::SelectedPriority : CameraController::IdlePriority);
    }
    EXPECT_EQ(VibrationController::Instance->delay, data.vibrationDelay);
    // Every shared effect is wired: callers play them without checking.
    ParticlesController* fx = ParticlesController::Instance;
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->HitPS && fx->SplashPS && fx->SmokePS && fx->Fireworks);

    // The first line is free; buying it and paying a step shows up in the report.
    Frames(1);
    level->Load();
    ProductionLine* first = level->ProductionLines[0];
    ASSERT_TRUE(first->TryToBuy());
    CurrencyController::Instance->Gold.Amount = 1000; // the scene's own controller
    first->container->TryToUpgrade();
    Frames(2);
    EXPECT_TRUE(first->IsVisible()); // the scene's camera looks at the first line
    EXPECT_FALSE(level->ProductionLines[1]->IsVisible());

    VibrationController::Instance->TriggerMediumImpact();
    Json report = {{"lines", {{{"products_sold", 4}}}}};
    AddLevelReport(report, level, 0);
    EXPECT_EQ(report["lines_bought"], Json::array({0}));
    EXPECT_EQ(report["selected_line"], 0);
    ASSERT_EQ(report["lines"].size(), 3u);
    const Json& line0 = report["lines"][0];
    EXPECT_EQ(line0["products_sold"], 4); // fields of others are kept
    EXPECT_EQ(line0["id"], 0);
    EXPECT_EQ(line0["bought"], true);
    EXPECT_EQ(line0["fully_upgraded"], false);
    EXPECT_EQ(line0["stations"]["container"], (Json{{"upgrade_index", 0}, {"progress", 1}, {"level", 2}}));
    EXPECT_EQ(line0["stations"]["tubes"], (Json{{"upgrade_index", 0}, {"progress", 0}, {"level", 1}}));
    EXPECT_EQ(report["lines"][2]["bought"], false);
    EXPECT_EQ(report["haptics"]["medium"], 1);
    EXPECT_EQ(report["haptics"]["light"], 0);
    EXPECT_EQ(report["haptics"].size(), 7u);
    EXPECT_EQ(line0["tubes_torn"], 0);
    EXPECT_EQ(line0["pieces_spawned"], 0);
    EXPECT_EQ(line0["pins_pulled"], 0);

    // Five extruders with their tubes, the shredder, the saw and the pins; the bought line shows only
    // its first tube and no saw.
    TubesMachine* tubes = first->tubesMachine;
    ASSERT_EQ(tubes->tubeExtruders.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_NE(tubes->tubeExtruders[i]->GetTube(), nullptr);
        EXPECT_EQ(tubes->tubeExtruders[i]->gameObject()->ActiveSelf(), i == 0);
    }
    ASSERT_NE(tubes->shredder, nullptr);
    ASSERT_NE(tubes->autoSaw, nullptr);
    EXPECT_FALSE(tubes->autoSaw->gameObject()->ActiveSelf());
    EXPECT_EQ(tubes->pins.size(), data.lines[0].tubes.pins.size());
    EXPECT_NE(tubes->RandomPiecePrefab(), nullptr);
    EXPECT_EQ(RopeWorld::For(*scene).Settings().substeps, data.ropes.substeps);
    const int piece = Layers::NameToLayer(data.ropes.pieceLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(piece, Layers::NameToLayer("Selectable")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(piece, 0));
}

} // namespace
