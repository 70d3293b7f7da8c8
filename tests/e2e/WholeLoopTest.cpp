// The real binary, headless, on data/level.json, from scripted input to gold: a player past the
// tutorial buys line 0, swipes its tubes into pieces, goes back to the line, selects the container and
// taps until it bakes; a worker carries each jelly to the register where a customer pays for it.
#include "ScreenProbe.h"
#include "TestState.h"
#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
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
    glm::vec2 placeholder, machine, swipeFrom, swipeTo, back, container;
};

// Where to tap and swipe on the headless screen, found by building the same scene in this process
// and walking it through the same states (a new player: no save store open).
ScreenPoints FindScreenPoints() {
    ScreenProbe probe; // the input's default 1080 x 1920, as the headless binary's
    ScreenPoints p{};
    probe.Frames(1);
    ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
    p.placeholder = probe.BoxCenter(line->placeholder.container);
    EXPECT_TRUE(line->TryToBuy());
    probe.Frames(60);
    p.machine = probe.BoxCenter(line->tubesMachine()->gameObject());
    p.container = probe.BoxCenter(line->container()->gameObject());
    line->tubesMachine()->Select();
    probe.Frames(150);
    const glm::vec3 nozzle = line->tubesMachine()->tubeExtruders.at(0)->transform().Position();
    p.swipeFrom = probe.Screen(nozzle + glm::vec3(-0.35f, -0.55f, 0));
    p.swipeTo = probe.Screen(nozzle + glm::vec3(0.35f, -0.55f, 0));
    p.back = glm::vec2(HUD::Instance->backButton->transform().Position()); // UI space is screen pixels
    return p;
}

void Event(std::ofstream& out, double t, const char* type, glm::vec2 p) {
    out << Json{{"t", t}, {"type", type}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
}
void Tap(std::ofstream& out, double t, glm::vec2 p) {
    Event(out, t, "down", p);
    Event(out, t + 0.1, "up", p);
}

TEST(WholeLoop, SwipesAndBakeTapsEndInProductsSoldForGold) {
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-loop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ScreenPoints p = FindScreenPoints();
    // Past the tutorial, which would hold the player to its own steps.
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("IsTutorialFinished", true);
    SaveStore::Close();
    {
        std::ofstream out(dir / "input.jsonl");
        Tap(out, 0.8, p.placeholder); // buy line 0 (free)
        Tap(out, 2.0, p.machine);     // select its tubes machine
        for (int s = 0; s < 6; ++s) { // swipe across the tube as it grows back
            const double t = 4.0 + 2.0 * s;
            Event(out, t, "down", p.swipeFrom);
            for (int i = 1; i <= 4; ++i)
                Event(out, t + 0.04 * i, "move", p.swipeFrom + (p.swipeTo - p.swipeFrom) * (float(i) / 5.f));
            Event(out, t + 0.2, "up", p.swipeTo);
        }
        Tap(out, 17.0, p.back);      // back to the line view
        Tap(out, 18.5, p.container); // select the container
        for (int i = 0; i < 8; ++i)  // and bake
            Tap(out, 20.0 + 0.5 * i, p.container);
    }
    const fs::path report = dir / "report.json";
    const std::string cmd = std::string(JL_BINARY) + " --headless --seconds 40 --save-dir '" + dir.string() +
                            "' --input '" + (dir / "input.jsonl").string() + "' --report '" +
                            report.string() + "' 2>'" + (dir / "log.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    const Json r = Json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    const Json& line = r["lines"][0];
    EXPECT_GT(line["pieces_spawned"].get<int>(), 0) << line.dump();
    EXPECT_GT(r["products_sold"].get<int>(), 0) << line.dump();
    EXPECT_EQ(r["products_sold"], line["products_sold"]);
    EXPECT_GT(r["gold"].get<uint64_t>(), 50u) << "a new player starts with 50";
    EXPECT_EQ(line["gold_earned"].get<uint64_t>(), r["gold"].get<uint64_t>() - 50u) << "nothing was spent";
    const Json& sounds = r["sounds"];
    EXPECT_EQ(sounds["slice"], line["tubes_torn"]) << "one slice a cut: " << sounds.dump();
    EXPECT_GT(sounds["slice"].get<int>(), 0) << sounds.dump();
    EXPECT_GT(sounds["plop"].get<int>(), 0) << sounds.dump();
    EXPECT_LT(sounds["plop"].get<int>(), line["pieces_spawned"].get<int>())
        << "the voice limit thins the plops";
    EXPECT_GT(sounds["squelch"].get<int>(), 0) << sounds.dump();
    EXPECT_EQ(sounds["coin"], r["products_sold"]) << "one coin a sale, the line being on screen";
    EXPECT_EQ(sounds["chime"], 0) << "no upgrade bought";
    if (!getenv("JL_KEEP")) fs::remove_all(dir);
}

} // namespace
