// The real binary, headless, on data/level.json: a new player buys line 0, selects its tubes machine
// and swipes across the hanging tube; the torn rope falls into the shredder and comes out as pieces,
// which the conveyor takes into the container.
#include "ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "tube/Tube.h"
#include "tube/TubesMachine.h"

#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"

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
    glm::vec2 placeholder, machine, swipeFrom, swipeTo;
};

// Where to tap and swipe on the headless screen, found by building the same scene in this process
// and walking it through the same states (a new player: no save store open).
ScreenPoints FindScreenPoints() {
    ScreenProbe probe;
    ScreenPoints p{};
    probe.Frames(1);
    ProductionLine* line = LevelController::Instance->currentLevel->GetProductionLine(0);
    p.placeholder = probe.BoxCenter(line->placeholder.container);
    EXPECT_TRUE(line->TryToBuy());
    probe.Frames(30);
    TubesMachine* machine = line->tubesMachine();
    p.machine = probe.BoxCenter(machine->gameObject());
    machine->Select();
    probe.Frames(150);
    const glm::vec3 nozzle = machine->tubeExtruders.at(0)->transform().Position();
    p.swipeFrom = probe.Screen(nozzle + glm::vec3(-0.35f, -0.55f, 0));
    p.swipeTo = probe.Screen(nozzle + glm::vec3(0.35f, -0.55f, 0));
    return p;
}

void Event(std::ofstream& out, double t, const char* type, glm::vec2 p) {
    out << Json{{"t", t}, {"type", type}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
}

TEST(SwipeCut, ASwipeAcrossLineZerosTubeTearsItAndTheShredderMakesPieces) {
    Log::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-swipe-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player past the first-run tutorial (which has a test of its own): every station can be picked.
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("IsTutorialFinished", true);
    SaveStore::Close();
    const ScreenPoints p = FindScreenPoints();
    {
        std::ofstream out(dir / "input.jsonl");
        Event(out, 0.8, "down", p.placeholder); // buy line 0 (free)
        Event(out, 0.9, "up", p.placeholder);
        Event(out, 1.6, "down", p.machine); // select its tubes machine
        Event(out, 1.7, "up", p.machine);
        Event(out, 4.0, "down", p.swipeFrom); // and swipe across the tube
        for (int i = 1; i <= 4; ++i)
            Event(out, 4.0 + 0.04 * i, "move", p.swipeFrom + (p.swipeTo - p.swipeFrom) * (float(i) / 5.f));
        Event(out, 4.2, "up", p.swipeTo);
    }
    const fs::path report = dir / "report.json";
    const std::string cmd = std::string(JL_BINARY) + " --headless --seconds 8 --save-dir '" + dir.string() +
                            "' --input '" + (dir / "input.jsonl").string() + "' --report '" +
                            report.string() + "' 2>'" + (dir / "log.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    const Json r = Json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    const Json& line = r["lines"][0];
    EXPECT_GT(line["tubes_torn"].get<int>(), 0) << line.dump();
    EXPECT_GT(line["pieces_spawned"].get<int>(), 0) << line.dump();
    EXPECT_EQ(line["pins_pulled"], 0);
    EXPECT_GT(line["container_pieces"].get<int>(), 0) << line.dump(); // down the conveyor into the container
    EXPECT_EQ(r["lines"][1]["tubes_torn"], 0);                        // not bought: no tubes
    fs::remove_all(dir);
}

} // namespace
