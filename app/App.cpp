#include "app/App.h"

#include "app/Report.h"
#include "backend/Backend.h"
#ifdef __EMSCRIPTEN__
#include "backend/web/WebPage.h"
#endif
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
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

// One run of the game: the frame clock, the scene and what the report needs. It lives on the heap
// because in a browser the page keeps running its frames after RunApp has returned.
class Run {
public:
    Run(const AppOptions& options, std::unique_ptr<Backend> backendInUse)
        : o(options), owned(std::move(backendInUse)), backend(*owned) {
        fixedDt = o.headless || o.dt.has_value();
        dt = o.dt.value_or(1.0 / 60.0);
        start = last = Clock::now();
        stats.frameMs.reserve(o.frames ? static_cast<size_t>(*o.frames) : 4096);
    }

private:
    const AppOptions o;
    const std::unique_ptr<Backend> owned;
    Backend& backend;

public:
    Scene scene; // after the backend, so that it goes first

    // One frame; false once the run is over. Losing focus saves progress; quitting counts as
    // losing focus, once.
    bool Frame() {
        if (quitting) return false;
        if (o.frames && stats.frames >= *o.frames) return false;
        if (o.seconds && simTime >= *o.seconds - 1e-9) return false;
        const auto frameStart = Clock::now();
        double frameDt = fixedDt ? dt : std::min(0.1, Seconds(frameStart - last));
        last = frameStart;

        FrameEvents ev;
        backend.PollEvents(ev, simTime + frameDt);
        Input::BeginFrame();
        scene.Tick(static_cast<float>(frameDt));
        simTime += frameDt;
        quitting = ev.quit || gQuitSignal;
        const bool notified = ev.focusLost || quitting;
        if (notified) scene.NotifyFocusLost();

        bool shoot = !o.screenshot.empty() && simTime >= o.screenshotAt - 1e-9;
        backend.Render(scene);
        scene.EndFrame();
        if (shoot) {
            std::string error;
            if (!backend.SaveScreenshot(o.screenshot, error)) {
                Log::Error(error);
                exitCode = 1;
            } else {
                Log::Info("screenshot written to ", o.screenshot.string());
            }
            if (!quitting && !notified) scene.NotifyFocusLost(); // the screenshot ends the run
            quitting = true;
        }
        backend.EndFrame();
        stats.frameMs.push_back(Seconds(Clock::now() - frameStart) * 1000);
        stats.frames++;
        return true;
    }

    // The end of a run by its limits is a quit too. Gives the exit code.
    int Finish() {
        if (!quitting) scene.NotifyFocusLost();
        UpdateTimes();
        if (!o.report.empty() && !WriteReport(o.report, stats)) {
            Log::Error("cannot write the report to ", o.report.string());
            exitCode = 1;
        }
        return exitCode;
    }

    nlohmann::json Report() {
        UpdateTimes();
        return BuildReport(stats);
    }

private:
    void UpdateTimes() {
        stats.seconds = simTime;
        stats.wallSeconds = Seconds(Clock::now() - start);
    }

    RunStats stats;
    bool fixedDt = true;
    double dt = 1.0 / 60.0;
    Clock::time_point start, last;
    double simTime = 0;
    bool quitting = false;
    int exitCode = 0;
};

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

    auto run = std::make_unique<Run>(o, std::move(backend));
    BuildGameScene(run->scene, data);
    if (onSceneBuilt) onSceneBuilt(run->scene);
#ifdef __EMSCRIPTEN__
    // The page runs the frames from here on and keeps the run for as long as it is open; the page
    // becoming hidden is the focus loss that matters there.
    Run* page = run.release();
    WebPage::SetHiddenHandler([page] { page->scene.NotifyFocusLost(); });
    WebPage::SetReportSource([page] { return page->Report().dump(); });
    WebPage::SetScene(&page->scene);
    WebPage::RunFrames([page] { return page->Frame(); });
#endif
    while (run->Frame()) {
    }
    int exitCode = run->Finish();
    run.reset(); // the scene and the window go before the stores close

    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SaveStore::Close();
    PrefsStore::Close();
    return exitCode;
}
