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

TEST(WholeLoop, SwipesAndBakeTapsEndInProductsSoldForGold) {
    const fs::path dir = FreshTestDirectory();
    const FirstLineOnScreen p = ProbeFirstLine(60, {-0.35f, -0.55f, 0}, {0.35f, -0.55f, 0});
    play::SavePastTheTutorial(dir);
    {
        play::Script s(dir / "input.jsonl");
        s.Tap(0.8, p.placeholder);  // buy line 0 (free)
        s.Tap(2.0, p.machine);      // select its tubes machine
        for (int i = 0; i < 6; ++i) // swipe across the tube as it grows back
            s.Swipe(4.0 + 2.0 * i, p.cutFrom, p.cutTo);
        s.Tap(17.0, p.back);        // back to the line view
        s.Tap(18.5, p.container);   // select the container
        for (int i = 0; i < 8; ++i) // and bake
            s.Tap(20.0 + 0.5 * i, p.container);
    }
    const Json r = play::RunGame(dir, "--seconds 40 --input '" + (dir / "input.jsonl").string() + "'");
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
