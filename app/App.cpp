#include "app/App.h"

#include "app/Report.h"
#include "backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/save/PrefsStore.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

std::atomic<bool> gQuitSignal{false};
extern "C" void OnQuitSignal(int) {
    gQuitSignal = true;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool WriteReport(const std::filesystem::path& file, const RunStats& stats) {
    std::ofstream out(file);
    if (!out) return false;
    out << BuildReport(stats).dump(2) << "\n";
    return static_cast<bool>(out);
}

// The bundled scene data: beside the binary when installed, else in the source tree it was built from.
std::filesystem::path DefaultLevelData() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const std::filesystem::path& p :
         {exe.parent_path() / "data/level.json", std::filesystem::path(JL_SOURCE_DIR) / "data/level.json"})
        if (std::filesystem::exists(p, ec)) return p;
    return std::filesystem::path(JL_SOURCE_DIR) / "data/level.json";
}

} // namespace

int RunApp(const AppOptions& o, const std::function<void(Scene&)>& onSceneBuilt) {
    Random::Seed(o.seed);
    Time::Reset();

    std::string error;
    SceneData data;
    const std::filesystem::path levelFile = o.levelData.empty() ? DefaultLevelData() : o.levelData;
    if (!LoadSceneData(levelFile, data, error)) {
        Log::Error(error);
        return 3;
    }
    const std::filesystem::path dir =
        SaveDirectory::Resolve("jellyline", o.saveDir.value_or(std::filesystem::path{}));
    SaveStore::Open(SaveDirectory::SaveFile(dir));
    PrefsStore::Open(SaveDirectory::PrefsFile(dir));
    PublisherSdk::Open(dir / "analytics.jsonl");

    std::unique_ptr<Backend> backend = o.headless ? MakeHeadlessBackend() : MakeSdlGlBackend();
    if (!backend) {
        Log::Error("this build has no window backend; run with --headless");
        return 1;
    }
    BackendOptions bo;
    bo.sizeGiven = o.width > 0;
    if (bo.sizeGiven) bo.width = o.width, bo.height = o.height;
    bo.fullscreen = o.fullscreen;
    bo.inputScript = o.inputScript;
    if (!backend->Init(bo, error)) {
        Log::Error(error);
        return o.inputScript.empty() ? 1 : 2;
    }

    gQuitSignal = false;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    int exitCode = 0;
    RunStats stats;
    {
        Scene scene;
        BuildGameScene(scene, data);
        if (onSceneBuilt) onSceneBuilt(scene);

        const bool fixedDt = o.headless || o.dt.has_value();
        const double dt = o.dt.value_or(1.0 / 60.0);
        const auto start = Clock::now();
        auto last = start;
        double simTime = 0;
        bool quitting = false;
        stats.frameMs.reserve(o.frames ? static_cast<size_t>(*o.frames) : 4096);

        while (!quitting) {
            if (o.frames && stats.frames >= *o.frames) break;
            if (o.seconds && simTime >= *o.seconds - 1e-9) break;
            const auto frameStart = Clock::now();
            double frameDt =
                fixedDt ? dt : std::min<double>(Time::kMaximumDeltaTime, Seconds(frameStart - last));
            last = frameStart;

            FrameEvents ev;
            backend->PollEvents(ev, simTime + frameDt);
            Input::BeginFrame();
            scene.Tick(static_cast<float>(frameDt));
            simTime += frameDt;
            // Losing focus saves progress; quitting counts as losing focus, once.
            quitting = ev.quit || gQuitSignal;
            const bool notified = ev.focusLost || quitting;
            if (notified) scene.NotifyFocusLost();

            bool shoot = !o.screenshot.empty() && simTime >= o.screenshotAt - 1e-9;
            backend->Render(scene);
            scene.EndFrame();
            if (shoot) {
                if (!backend->SaveScreenshot(o.screenshot, error)) {
                    Log::Error(error);
                    exitCode = 1;
                } else {
                    Log::Info("screenshot written to ", o.screenshot.string());
                }
                if (!quitting && !notified) scene.NotifyFocusLost(); // the screenshot ends the run
                quitting = true;
            }
            backend->EndFrame();
            stats.frameMs.push_back(Seconds(Clock::now() - frameStart) * 1000);
            stats.frames++;
        }
        // The end of a run by its limits is a quit too.
        if (!quitting) scene.NotifyFocusLost();
        stats.seconds = simTime;
        stats.wallSeconds = Seconds(Clock::now() - start);

        if (!o.report.empty() && !WriteReport(o.report, stats)) {
            Log::Error("cannot write the report to ", o.report.string());
            exitCode = 1;
        }
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SaveStore::Close();
    PrefsStore::Close();
    PublisherSdk::Close();
    return exitCode;
}
