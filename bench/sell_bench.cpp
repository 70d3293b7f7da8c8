// A line's sell area with all its characters walking against the same line with none, in the game
// scene of data/level.json, in one run.
//
//   sell_bench            600 measured frames per round, 3 alternating rounds
//   sell_bench --quick    120 per round
//
// Line 0 is bought with every station at its last upgrade (saved before the level loads) and its
// container's backpack full of jellies, restocked between frames so the workers never run dry; the
// tubes machine is stopped.
// "staffed" has the last sell upgrade's registers, workers and customers; "empty" the same data with
// no workers and no customers. "frame" is a whole Scene::Tick at 60 fps with its end of frame;
// "render build" is the FrameBuilder pass over the scene from the main camera (no GL). The best
// round of each is kept.
#include "container/Container.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "platform/camera/Camera.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/FrameBuilder.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "sell/Costumer.h"
#include "sell/SellArea.h"
#include "sell/Worker.h"
#include "tube/TubesMachine.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Result {
    double frameMs = 1e9, renderMs = 1e9;
    int characters = 0;
    double walking = 0; // characters that moved, per measured frame
    int sold = 0;
    size_t instances = 0;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

Result Round(const SceneData& data, int count, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    SaveStore::Open(dir / "save.db");
    const LineData& line = data.lines.front();
    const std::string c = "CR_0_" + std::to_string(line.container.id);
    SaveStore::Save("TM_0_" + std::to_string(line.tubesMachine.id),
                    int32_t(line.tubesMachine.upgrades.size() - 1));
    SaveStore::Save(c, int32_t(line.container.upgrades.size() - 1));
    SaveStore::Save("SA_0_" + std::to_string(line.sellArea.id), int32_t(line.sellArea.upgrades.size() - 1));
    const ContainerPartsData& parts = *line.containerParts;
    SaveStore::Save(c + "_SellablesCount",
                    int32_t(parts.backpack.widthCount * parts.backpack.depthCount *
                            std::max(line.container.upgrades.back().BackpackRowsCount, 1)));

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
        for (int i = 0; i < 120; ++i) // everyone under way
            frame();

        std::vector<Ref<Character>> all;
        std::vector<glm::vec3> last;
        const auto sample = [&] {
            all.clear();
            for (Worker* w : l->sellArea()->workersController->workers)
                all.emplace_back(w);
            for (Costumer* cu : l->sellArea()->costumersController->Costumers)
                all.emplace_back(cu);
        };
        sample();
        r.characters = static_cast<int>(all.size());
        const int64_t soldBefore = l->sellArea()->costumersController->productsSold;
        int64_t moved = 0;
        Clock::duration frames{};
        Container* container = l->container();
        for (int i = 0; i < count; ++i) {
            // Restocked outside the timing, so the workers never run dry.
            if (container->SellablesCount() < 12)
                container->AddSellable(container->CreateSellable(container->transform().Position()), 0);
            sample();
            last.resize(all.size());
            for (size_t k = 0; k < all.size(); ++k)
                last[k] = all[k]->transform().Position();
            const auto t0 = Clock::now();
            frame();
            frames += Clock::now() - t0;
            for (size_t k = 0; k < all.size(); ++k) // a customer who left is gone by now
                if (Character* ch = all[k].Get(); ch && ch->transform().Position() != last[k]) ++moved;
        }
        r.frameMs = Ms(frames) / count;
        r.walking = static_cast<double>(moved) / count;
        r.sold = static_cast<int>(l->sellArea()->costumersController->productsSold - soldBefore);

        FrameBuilder builder;
        RenderFrame rf;
        const auto t1 = Clock::now();
        for (int i = 0; i < count; ++i)
            builder.Build(scene, Camera::Main(), rf);
        r.renderMs = Ms(Clock::now() - t1) / count;
        r.instances = rf.instances.size();
    }
    Tweens::KillAll();
    SaveStore::Close();
    return r;
}

void Keep(Result& best, const Result& r) {
    best.frameMs = std::min(best.frameMs, r.frameMs);
    best.renderMs = std::min(best.renderMs, r.renderMs);
    best.characters = r.characters;
    best.walking = r.walking;
    best.sold = r.sold;
    best.instances = r.instances;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int count = quick ? 120 : 600;
    Log::SetQuiet(true);
    SceneData staffed;
    std::string error;
    if (!LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", staffed, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SceneData empty = staffed;
    for (LineData& l : empty.lines)
        for (SellArea::SellAreaUpgrade& u : l.sellArea.upgrades)
            u.WorkersCount = u.CostumersCount = 0;

    const fs::path dir = fs::temp_directory_path() / ("jl-sell-bench-" + std::to_string(getpid()));
    Result e, s;
    for (int round = 0; round < 3; ++round) {
        Keep(e, Round(empty, count, dir));
        Keep(s, Round(staffed, count, dir));
    }
    fs::remove_all(dir);
    std::printf("sell area  characters  moving/frame  sold  frame (ms)  render build (ms)  instances\n");
    std::printf("empty      %10d  %12.1f  %4d  %10.3f  %17.3f  %9zu\n", e.characters, e.walking, e.sold,
                e.frameMs, e.renderMs, e.instances);
    std::printf("staffed    %10d  %12.1f  %4d  %10.3f  %17.3f  %9zu\n", s.characters, s.walking, s.sold,
                s.frameMs, s.renderMs, s.instances);
    std::printf("staffed - empty: %.3f ms per frame, %.3f ms per render build\n", s.frameMs - e.frameMs,
                s.renderMs - e.renderMs);
    return 0;
}
