// The real binary, headless, on data/level.json: a new player plays the first-run tutorial to its end
// with scripted taps and swipes. A run cut short mid-tutorial saves nothing; the finished one saves
// the finished flag, and the level start reached the publisher's journal.
#include "ScreenProbe.h"
#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "sell/SellArea.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"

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

// The whole tutorial, with room for every wait: buy, pick the machine, pay an upgrade, pull a pin,
// cut for half a minute, back, pick the container, bake, back, pick the sell area, tap, back.
void WriteTutorialScript(const fs::path& file, const FirstLineOnScreen& p) {
    play::Script s(file);
    s.Tap(0.8, p.placeholder);
    s.Tap(2.6, p.machine);
    s.Tap(4.4, p.upgrade);
    s.Swipe(5.0, p.pinFrom, p.pinTo, 6, 0.03);
    for (int i = 0; i < 60; ++i)
        s.Swipe(6.5 + 0.5 * i, i % 2 ? p.cutFrom : p.cutTo, i % 2 ? p.cutTo : p.cutFrom, 6, 0.03);
    s.Tap(37.5, p.back);
    s.Tap(40.0, p.container);
    for (int i = 0; i < 15; ++i)
        s.Tap(42.0 + 0.4 * i, p.container);
    s.Tap(49.5, p.back);
    s.Tap(52.0, p.sell);
    for (int i = 0; i < 16; ++i)
        s.Tap(54.0 + 0.4 * i, p.sellAtWork);
    s.Tap(62.0, p.back);
}

Json RunGame(const fs::path& dir, double seconds, const fs::path& input = {}) {
    std::string args = "--seconds " + std::to_string(seconds);
    if (!input.empty()) args += " --input '" + input.string() + "'";
    return play::RunGame(dir, args);
}

TEST(FirstRunTutorial, ScriptedPlayFinishesItAndOnlyTheFinishedTutorialIsSaved) {
    Log::SetQuiet(true);
    const fs::path dir = FreshTestDirectory();
    WriteTutorialScript(dir / "tutorial.jsonl", ProbeFirstLine(90, {-0.6f, -0.4f, 0}, {0.6f, -0.4f, 0}));

    // Cut short while cutting: nothing is saved, and the next run starts the tutorial again.
    Json r = RunGame(dir, 15, dir / "tutorial.jsonl");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["tutorial_step"], 8);
    EXPECT_EQ(r["lines"][0]["pins_pulled"], 1);
    EXPECT_EQ(r["lines"][0]["stations"]["tubes"]["progress"], 1) << "the upgrade step paid";
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    r = RunGame(dir, 1);
    EXPECT_EQ(r["tutorial_step"], 1);
    EXPECT_EQ(r["tutorial_finished"], false);
    EXPECT_EQ(r["lines_bought"], Json::array());
    EXPECT_EQ(r["gold"], 50);

    // Played to the end: finished, and a later run starts on the line without it.
    r = RunGame(dir, 65, dir / "tutorial.jsonl");
    EXPECT_EQ(r["tutorial_step"], 20) << play::ReadFile(dir / "log.txt");
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_EQ(r["lines"][0]["container_pieces"].get<int>() + r["lines"][0]["container_sellables"].get<int>() >
                  0,
              true);
    EXPECT_NE(std::find(r["windows_open"].begin(), r["windows_open"].end(), "TutorialPopupWindow"),
              r["windows_open"].end())
        << r["windows_open"].dump();
    EXPECT_NE(play::ReadFile(dir / "log.txt").find("Tutorial finished"), std::string::npos);
    r = RunGame(dir, 1);
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_EQ(r["tutorial_step"], 0);
    EXPECT_EQ(r["lines_bought"], Json::array({0}));

    // The publisher heard the first level start in each run that bought the line, and nothing else.
    const std::string journal = play::ReadFile(dir / "analytics.jsonl");
    size_t lines = 0;
    for (char ch : journal)
        lines += ch == '\n';
    EXPECT_EQ(lines, 2u) << journal;
    EXPECT_EQ(journal.find("level_started\",\"level\":1"), 10u) << journal;
    EXPECT_EQ(journal.find("level_failed"), std::string::npos);
    if (!getenv("JL_KEEP")) fs::remove_all(dir);
}

} // namespace
