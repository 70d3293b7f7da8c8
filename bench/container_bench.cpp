// A full container against an empty one, in the game scene of data/level.json, in one run.
//
//   container_bench            600 measured steps and frames per round, 3 alternating rounds
//   container_bench --quick    120 per round
//
// Line 0 is bought with every station at its last upgrade (saved before the level loads), its
// backpack full of jellies that the workers carry to the customers; "full" loads the container with
// its last upgrade's maxPiecesCount pieces and waits until all of them rest. The tubes machine is
// stopped and the auto baker hidden in both, so the pile neither grows nor shrinks. "physics step" is the
// scene's PhysicsWorld::FixedStep plus the container's own per-step work (its resting check);
// "frame" is a whole Scene::Tick at 60 fps with its end of frame. The best round of each is kept.
#include "container/AutoBaker.h"
#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "tube/TubesMachine.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Result {
    double stepMs = 1e9, frameMs = 1e9;
    int pieces = 0, resting = 0;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One round: a fresh save and scene, settled, then `count` physics steps and `count` frames.
Result Round(const SceneData& data, bool full, int count, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    SaveStore::Open(dir / "save.db");
    const LineData& line = data.lines.front();
    const int lastContainer = static_cast<int>(line.container.upgrades.size()) - 1;
    SaveStore::Save("TM_0_" + std::to_string(line.tubesMachine.id),
                    int32_t(line.tubesMachine.upgrades.size() - 1));
    SaveStore::Save("CR_0_" + std::to_string(line.container.id), int32_t{lastContainer});
    SaveStore::Save("SA_0_" + std::to_string(line.sellArea.id), int32_t(line.sellArea.upgrades.size() - 1));
    const int pieces = full ? line.container.upgrades.back().MaxPiecesCount : 0;
    SaveStore::Save("CR_0_" + std::to_string(line.container.id) + "_PiecesCount", int32_t{pieces});
    // A backpack full of jellies for the workers to carry.
    const ContainerPartsData& parts = *line.containerParts;
    const int capacity = parts.backpack.widthCount * parts.backpack.depthCount *
                         std::max(line.container.upgrades.back().BackpackRowsCount, 1);
    SaveStore::Save("CR_0_" + std::to_string(line.container.id) + "_SellablesCount", int32_t{capacity});

    Tweens::KillAll();
    Time::Reset();
    Layers::ResetToDefaults();
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    Result r;
    {
        Scene scene;
        BuildGameScene(scene, data);
        const auto frame = [&] {
            scene.Tick(1 / 60.f);
            scene.EndFrame();
        };
        frame(); // loads the level
        ProductionLine* l = LevelController::Instance->currentLevel->GetProductionLine(0);
        l->TryToBuy(); // loads the stations from the save
        l->tubesMachine()->Deactivate();
        Container* container = l->container();
        // Workers carry the saved jellies off in both cases; the baker would eat the pile meanwhile.
        if (container->autoBaker) container->autoBaker->Hide();
        for (int i = 0; i < 60 * 15 && container->RestingPiecesCount() < container->PiecesCount(); ++i)
            frame();
        for (int i = 0; i < 60; ++i)
            frame();
        r.pieces = container->PiecesCount();
        r.resting = container->RestingPiecesCount();

        PhysicsWorld& world = PhysicsWorld::For(scene);
        const auto t0 = Clock::now();
        for (int i = 0; i < count; ++i) {
            world.FixedStep(Time::FixedDeltaTime());
            container->FixedUpdate();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < count; ++i)
            frame();
        const auto t2 = Clock::now();
        r.stepMs = Ms(t1 - t0) / count;
        r.frameMs = Ms(t2 - t1) / count;
    }
    Tweens::KillAll();
    SaveStore::Close();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int count = quick ? 120 : 600;
    Log::SetQuiet(true);
    SceneData data;
    std::string error;
    if (!LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("jl-container-bench-" + std::to_string(getpid()));
    Result empty, full;
    for (int round = 0; round < 3; ++round) {
        const Result e = Round(data, false, count, dir);
        const Result f = Round(data, true, count, dir);
        empty.stepMs = std::min(empty.stepMs, e.stepMs);
        empty.frameMs = std::min(empty.frameMs, e.frameMs);
        full.stepMs = std::min(full.stepMs, f.stepMs);
        full.frameMs = std::min(full.frameMs, f.frameMs);
        full.pieces = f.pieces;
        full.resting = f.resting;
    }
    fs::remove_all(dir);
    std::printf("container  pieces  resting  physics step (ms)  frame (ms)\n");
    std::printf("empty      %6d  %7d  %17.3f  %10.3f\n", 0, 0, empty.stepMs, empty.frameMs);
    std::printf("full       %6d  %7d  %17.3f  %10.3f\n", full.pieces, full.resting, full.stepMs,
                full.frameMs);
    std::printf("full - empty: %.3f ms per physics step, %.3f ms per frame (goal: step <= 0.200)\n",
                full.stepMs - empty.stepMs, full.frameMs - empty.frameMs);
    return 0;
}
