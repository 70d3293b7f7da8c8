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

TEST(SwipeCut, ASwipeAcrossLineZerosTubeTearsItAndTheShredderMakesPieces) {
    Log::SetQuiet(true);
    const fs::path dir = FreshTestDirectory();
    // A player past the first-run tutorial (which has a test of its own): every station can be picked.
    play::SavePastTheTutorial(dir);
    const FirstLineOnScreen p = ProbeFirstLine(30, {-0.35f, -0.55f, 0}, {0.35f, -0.55f, 0});
    {
        play::Script s(dir / "input.jsonl");
        s.Tap(0.8, p.placeholder);        // buy line 0 (free)
        s.Tap(1.6, p.machine);            // select its tubes machine
        s.Swipe(4.0, p.cutFrom, p.cutTo); // and swipe across the tube
    }
    const Json r = play::RunGame(dir, "--seconds 8 --input '" + (dir / "input.jsonl").string() + "'");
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
