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

struct ScreenPoints {
    glm::vec2 placeholder, machine, container, sell, back, cutFrom, cutTo;
};

// Where the stations, the back button and a cut across the first nozzle's tube are on the headless
// screen, found by building the same scene in this process (no stores open: a new player).
ScreenPoints FindScreenPoints() {
    ScreenProbe probe;
    ScreenPoints p{};
    probe.Frames(1);
    ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
    p.placeholder = probe.BoxCenter(line->placeholder.container);
    EXPECT_TRUE(line->TryToBuy());
    probe.Frames(90);
    p.machine = probe.BoxCenter(line->tubesMachine()->gameObject());
    p.container = probe.BoxCenter(line->container()->gameObject());
    p.sell = probe.BoxCenter(line->sellArea()->gameObject());
    Canvas::ForceUpdateCanvases();
    glm::vec2 c[4];
    HUD::Instance->backButton->baseRect->GetScreenCorners(c);
    p.back = (c[0] + c[2]) * 0.5f;
    line->tubesMachine()->Select();
    probe.Frames(150);
    const glm::vec3 nozzle = line->tubesMachine()->tubeExtruders.at(0)->transform().Position();
    p.cutFrom = probe.Screen(nozzle + glm::vec3(-0.6f, -0.4f, 0));
    p.cutTo = probe.Screen(nozzle + glm::vec3(0.6f, -0.4f, 0));
    return p;
}

class Script {
public:
    explicit Script(const fs::path& file) : out(file) {}
    void Tap(double t, glm::vec2 p) {
        Event(t, "down", p);
        Event(t + 0.1, "up", p);
    }
    void Swipe(double t, glm::vec2 a, glm::vec2 b) {
        Event(t, "down", a);
        for (int i = 1; i <= 6; ++i)
            Event(t + 0.03 * i, "move", a + (b - a) * (float(i) / 6.f));
        Event(t + 0.2, "up", b);
    }

private:
    void Event(double t, const char* type, glm::vec2 p) {
        out << Json{{"t", t}, {"type", type}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
    }
    std::ofstream out;
};

// The whole tutorial, with room for every wait: buy, pick the machine, cut for half a minute, back,
// pick the container, bake, back, pick the sell area, tap, back.
void WriteTutorialScript(const fs::path& file, const ScreenPoints& p) {
    Script s(file);
    s.Tap(0.8, p.placeholder);
    s.Tap(2.6, p.machine);
    for (int i = 0; i < 60; ++i)
        s.Swipe(4.5 + 0.5 * i, i % 2 ? p.cutFrom : p.cutTo, i % 2 ? p.cutTo : p.cutFrom);
    s.Tap(35.5, p.back);
    s.Tap(38.0, p.container);
    for (int i = 0; i < 15; ++i)
        s.Tap(40.0 + 0.4 * i, p.container);
    s.Tap(47.5, p.back);
    s.Tap(50.0, p.sell);
    for (int i = 0; i < 16; ++i)
        s.Tap(52.0 + 0.4 * i, p.sell);
    s.Tap(60.0, p.back);
}

Json RunGame(const fs::path& dir, double seconds, const fs::path& input = {}) {
    const fs::path report = dir / "report.json";
    fs::remove(report);
    std::string cmd = std::string(JL_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                      " --save-dir '" + dir.string() + "' --report '" + report.string() + "'";
    if (!input.empty()) cmd += " --input '" + input.string() + "'";
    cmd += " 2>>'" + (dir / "log.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return Json::parse(in, nullptr, false);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(FirstRunTutorial, ScriptedPlayFinishesItAndOnlyTheFinishedTutorialIsSaved) {
    Log::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-tutorial-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteTutorialScript(dir / "tutorial.jsonl", FindScreenPoints());

    // Cut short while cutting: nothing is saved, and the next run starts the tutorial again.
    Json r = RunGame(dir, 15, dir / "tutorial.jsonl");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["tutorial_step"], 6);
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    r = RunGame(dir, 1);
    EXPECT_EQ(r["tutorial_step"], 1);
    EXPECT_EQ(r["tutorial_finished"], false);
    EXPECT_EQ(r["lines_bought"], Json::array());
    EXPECT_EQ(r["gold"], 50);

    // Played to the end: finished, and a later run starts on the line without it.
    r = RunGame(dir, 63, dir / "tutorial.jsonl");
    EXPECT_EQ(r["tutorial_step"], 18) << Read(dir / "log.txt");
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_EQ(r["lines"][0]["container_pieces"].get<int>() + r["lines"][0]["container_sellables"].get<int>() >
                  0,
              true);
    EXPECT_NE(std::find(r["windows_open"].begin(), r["windows_open"].end(), "TutorialPopupWindow"),
              r["windows_open"].end())
        << r["windows_open"].dump();
    EXPECT_NE(Read(dir / "log.txt").find("Tutorial finished"), std::string::npos);
    r = RunGame(dir, 1);
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_EQ(r["tutorial_step"], 0);
    EXPECT_EQ(r["lines_bought"], Json::array({0}));

    // The publisher heard the first level start in each run that bought the line, and nothing else.
    const std::string journal = Read(dir / "analytics.jsonl");
    size_t lines = 0;
    for (char ch : journal)
        lines += ch == '\n';
    EXPECT_EQ(lines, 2u) << journal;
    EXPECT_EQ(journal.find("level_started\",\"level\":1"), 10u) << journal;
    EXPECT_EQ(journal.find("level_failed"), std::string::npos);
    if (!getenv("JL_KEEP")) fs::remove_all(dir);
}

} // namespace
