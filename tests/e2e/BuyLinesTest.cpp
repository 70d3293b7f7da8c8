// The real binary, headless, with scripted taps: a new player buys the free first line, and with
// gold and the second line selected in the save, buys that one too; a later run finds both.
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "line/ProductionLine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Where line `index`'s placeholder is on the headless screen while that line is selected, found by
// building the same scene in this process (with no save store open: a new player).
glm::vec2 PlaceholderOnScreen(int index) {
    SceneData data;
    std::string error;
    EXPECT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    ResetProcessState();
    glm::vec2 screen{0.f};
    {
        Scene scene;
        BuildGameScene(scene, data);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                scene.Tick(1 / 60.f);
                scene.EndFrame();
            }
        };
        frames(1);
        LevelController::Instance->SelectLine(index);
        frames(60);
        const ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(index);
        const glm::vec3 center = line->placeholder.container->GetComponent<BoxCollider>()->GetBounds().center;
        screen = glm::vec2(CameraController::Instance->camera->GetWorldToScreenPoint(center));
    }
    ResetProcessState();
    return screen;
}

// A tap late enough for any camera blend to be over.
void WriteTap(const fs::path& file, glm::vec2 p) {
    std::ofstream out(file);
    out << Json{{"t", 0.8}, {"type", "down"}, {"x", p.x}, {"y", p.y}}.dump() << "\n"
        << Json{{"t", 0.9}, {"type", "up"}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
}

Json RunGame(const fs::path& dir, const fs::path& input = {}) {
    const fs::path report = dir / "report.json";
    fs::remove(report);
    std::string cmd = std::string(JL_BINARY) + " --headless --frames 90 --save-dir '" + dir.string() +
                      "' --report '" + report.string() + "'";
    if (!input.empty()) cmd += " --input '" + input.string() + "'";
    cmd += " 2>'" + (dir / "log.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return Json::parse(in, nullptr, false);
}

std::string LogOf(const fs::path& dir) {
    std::ifstream in(dir / "log.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(BuyLines, TapsBuyTheSelectedLinesPlaceholderAndTheNextRunFindsThem) {
    Log::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-buy-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player past the first-run tutorial (which has a test of its own), with the first line not yet
    // bought, taps its placeholder: it is free.
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("IsTutorialFinished", true);
    SaveStore::Close();
    WriteTap(dir / "first.jsonl", PlaceholderOnScreen(0));
    Json r = RunGame(dir, dir / "first.jsonl");
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    EXPECT_EQ(r["selected_line"], 0);
    EXPECT_EQ(r["gold"], 50);
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_NE(LogOf(dir).find("OnLevelStart: 1"), std::string::npos);

    // Gold for the second line and 500 more, and the second line selected, as a longer session would
    // leave them.
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    const uint64_t left = 500, price = data.lines[1].price;
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("GoldAmount", price + left);
    SaveStore::Save("prodLine", int32_t{1});
    SaveStore::Close();

    WriteTap(dir / "second.jsonl", PlaceholderOnScreen(1));
    r = RunGame(dir, dir / "second.jsonl");
    EXPECT_EQ(r["lines_bought"], Json::array({0, 1}));
    EXPECT_EQ(r["selected_line"], 1);
    EXPECT_EQ(r["gold"], left);
    EXPECT_NE(LogOf(dir).find("OnLevelStart: 2"), std::string::npos);

    // No input: the bought lines and the selection come back from the save.
    r = RunGame(dir);
    EXPECT_EQ(r["lines_bought"], Json::array({0, 1}));
    EXPECT_EQ(r["selected_line"], 1);
    EXPECT_EQ(r["gold"], left);
    ASSERT_EQ(r["lines"].size(), data.lines.size());
    for (size_t i = 0; i < data.lines.size(); ++i)
        EXPECT_EQ(r["lines"][i]["bought"], i < 2) << "line " << i;
    fs::remove_all(dir);
}

} // namespace
