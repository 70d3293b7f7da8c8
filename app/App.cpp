#include "app/App.h"
#include "devtools/DevMode.h"
#include "util/Texts.h"

#include "app/Report.h"
#include "app/StatsLog.h"
#include "app/Timeline.h"
#include "backend/Backend.h"
#include "devtools/Bot.h"
#include "platform/audio/Audio.h"
#include "platform/physics/PhysicsWorld.h"
#ifdef __EMSCRIPTEN__
#include "backend/web/WebPage.h"
#endif
#include "core/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/save/PrefsStore.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "scene/GameScene.h"
#include "scene/Presets.h"
#include "scene/SceneData.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

std::atomic<bool> gQuitSignal{false};
extern "C" void OnQuitSignal(int) {
    gQuitSignal = true;
}

// SIGINT, SIGTERM and SIGPIPE ask the frame loop to quit (so the focus-loss save runs) while it lives; the
// handlers that were there before come back when it goes.
class QuitSignals {
public:
    QuitSignals() {
        gQuitSignal = false;
        previousInt = std::signal(SIGINT, OnQuitSignal);
        previousTerm = std::signal(SIGTERM, OnQuitSignal);
        // A closed pipe on the output (`| head`) ends the run the same way, not by the signal, so that
        // the quit's save and the clean-up (a preset's temporary directory) still run.
        previousPipe = std::signal(SIGPIPE, OnQuitSignal);
    }
    ~QuitSignals() {
        std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
        std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
        std::signal(SIGPIPE, previousPipe == SIG_ERR ? SIG_DFL : previousPipe);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    static bool Raised() { return gQuitSignal; }

private:
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
    void (*previousPipe)(int) = SIG_DFL;
};

constexpr std::string_view AppFolder = "jellyline";

// Where a run with a preset keeps its progress: the --save-dir given, else a fresh temporary
// directory that goes with the run. Never the player's own directory, whose progress it would replace.
class PresetSaveDir {
public:
    // False with `error` set when no directory can be used.
    bool Choose(const std::optional<std::filesystem::path>& given, std::string& error) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (given) {
            const fs::path own =
                SaveDirectory::Choose(AppFolder, {}, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
            if (fs::weakly_canonical(*given, ec) == fs::weakly_canonical(own, ec)) {
                error = "--preset would replace the player's own progress in " + own.string() +
                        "; give another --save-dir";
                return false;
            }
            dir = *given;
            return true;
        }
        std::string pattern = (fs::temp_directory_path(ec) / "jellyline-preset-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            error = "--preset: cannot make a temporary save directory from " + pattern;
            return false;
        }
        dir = temporary = pattern;
        Log::Info("preset: progress kept in ", temporary.string(), " for this run");
        return true;
    }
    ~PresetSaveDir() {
        std::error_code ec;
        if (!temporary.empty()) std::filesystem::remove_all(temporary, ec);
    }
    const std::optional<std::filesystem::path>& Dir() const { return dir; }

private:
    std::optional<std::filesystem::path> dir;
    std::filesystem::path temporary;
};

// The save directory, locked against a second copy of the game, and the stores in it, open while it
// lives.
class OpenStores {
public:
    OpenStores() = default;
    // False with `error` and the exit code when the run must stop before anything is touched: a
    // --save-dir that is no directory (2), or another copy of the game on it (4).
    bool Open(const std::optional<std::filesystem::path>& saveDir, std::string& error, int& exitCode) {
        namespace fs = std::filesystem;
        const fs::path dir = SaveDirectory::Choose(AppFolder, saveDir.value_or(fs::path{}),
                                                   std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (!SaveDirectory::Prepare(dir, error)) {
            if (saveDir) {
                exitCode = 2;
                return false;
            }
            Log::Error(error, "; nothing is saved"); // the default place: the game still plays
            return true;
        }
#ifndef __EMSCRIPTEN__ // in the browser the page holds a Web Lock for the saves instead (pre.js)
        switch (lock.Acquire(dir, error)) {
        case SaveDirectory::Lock::Result::Held:
            break;
        case SaveDirectory::Lock::Result::HeldByAnother:
            exitCode = 4;
            return false;
        case SaveDirectory::Lock::Result::Unavailable:
            Log::Warning(error, "; a second copy of the game on it would go unnoticed");
            break;
        }
#endif
        SaveStore::Open(SaveDirectory::SaveFile(dir));
        PrefsStore::Open(SaveDirectory::PrefsFile(dir));
        PublisherSdk::Open(dir / "analytics.jsonl");
        open = true;
        return true;
    }
    ~OpenStores() {
        if (!open) return;
        SaveStore::Close();
        PrefsStore::Close();
        PublisherSdk::Close();
    }
    OpenStores(const OpenStores&) = delete;
    OpenStores& operator=(const OpenStores&) = delete;

private:
    SaveDirectory::Lock lock; // released after the stores have closed
    bool open = false;
};

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
const Clock::time_point ProgramStart = Clock::now(); // static initialisation, just before main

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

// --lang, else the one the settings keep, else the system's (the browser's on a page), else English.
Texts::Language ChooseLanguage(const std::string& given) {
    if (const std::optional<Texts::Language> l = Texts::Parse(given)) return *l;
    switch (PrefsStore::GetInt(Texts::PrefsKey, 0)) {
    case 1:
        return Texts::Language::English;
    case 2:
        return Texts::Language::Chinese;
    default:
        break;
    }
#ifdef __EMSCRIPTEN__
    return Texts::Parse(WebPage::BrowserLanguage()).value_or(Texts::Language::English);
#else
    return Texts::FromLocale(std::getenv("LC_ALL"), std::getenv("LANG"));
#endif
}

// The backend the options ask for, initialised; on failure logs why and gives the exit code.
std::unique_ptr<Backend> StartBackend(const AppOptions& o, int& exitCode) {
    std::unique_ptr<Backend> backend = o.headless ? MakeHeadlessBackend() : MakeSdlGlBackend();
    if (!backend) {
        Log::Error("this build has no window backend; run with --headless");
        exitCode = 1;
        return nullptr;
    }
    BackendOptions bo;
    bo.sizeGiven = o.width > 0;
    if (bo.sizeGiven) bo.width = o.width, bo.height = o.height;
    bo.fullscreen = o.fullscreen;
    bo.inputScript = o.inputScript;
    std::string error;
    if (!backend->Init(bo, error)) {
        Log::Error(error);
        exitCode = o.inputScript.empty() ? 1 : 2;
        return nullptr;
    }
    return backend;
}

// The backend's sound output for the run; closed (its callback stopped) when the run ends.
class OpenAudio {
public:
    explicit OpenAudio(Backend& backend) {
        Audio::Open(backend.OpenAudioDevice(Audio::GetMixer()));
        Log::Debug("sound: ", Audio::DeviceName());
    }
    ~OpenAudio() { Audio::Close(); }
    OpenAudio(const OpenAudio&) = delete;
    OpenAudio& operator=(const OpenAudio&) = delete;
};

// One run's frames until a limit, a quit, a signal or the screenshot. Losing focus saves progress,
// and the way out counts as losing focus, exactly once. It lives on the heap: in a browser the page
// runs the frames after RunApp has returned, so nothing a frame needs may live on RunApp's stack.
class FrameLoop {
public:
    FrameLoop(const AppOptions& options, std::unique_ptr<Backend> backend)
        : o(options), backend(std::move(backend)), audio(*this->backend), start(Clock::now()), last(start) {
        scene.SetDrawn(this->backend->HasWindow());
    }

    Scene& GameScene() { return scene; }
    bool OpenTimeline(size_t lines, std::string& error) {
        return (o.timeline.empty() || timeline.Open(o.timeline, lines, error)) &&
               (o.stats.empty() || statsLog.Open(o.stats, error));
    }

    // One frame; false once the run is over (then call Finish).
    bool Frame() {
        if (quitting) return false;
        if (o.frames && stats.frames >= *o.frames) return false;
        if (o.seconds && simTime >= *o.seconds - 1e-9) return false;
        const auto frameStart = Clock::now();
        const double cpuStart = o.stats.empty() ? 0 : StatsLog::ThreadCpuMs();
        double frameDt = fixedDt ? dt : std::min<double>(Time::kMaximumDeltaTime, Seconds(frameStart - last));
        last = frameStart;

        FrameEvents ev;
        backend->PollEvents(ev, simTime + frameDt);
        if (bot) bot->Update(simTime + frameDt); // its presses join the device's, as a finger's would
        Input::BeginFrame();
        DebugGui::NewFrame();
        WallClock::Advance(frameDt); // only a clock started by --clock follows the game's time
        scene.Tick(static_cast<float>(frameDt));
        Audio::Advance(static_cast<float>(frameDt));
        simTime += frameDt;
        quitting = ev.quit || QuitSignals::Raised();
        const bool notified = ev.focusLost || quitting;
        if (notified) NotifyFocusLost();
        if (ev.focusGained && !quitting) FocusGained(ev.awaySeconds);

        bool shoot = !o.screenshot.empty() && simTime >= o.screenshotAt - 1e-9;
        backend->Render(scene);
        scene.EndFrame();
        if (shoot) {
            std::string error;
            if (!backend->SaveScreenshot(o.screenshot, error)) {
                Log::Error(error);
                exitCode = 1;
            } else {
                Log::Info("screenshot written to ", o.screenshot.string());
            }
            if (!notified) NotifyFocusLost(); // the screenshot ends the run
            quitting = true;
        }
        backend->EndFrame();
        const RenderStats rendered = backend->LastRenderStats();
        if (rendered.drawCalls > stats.drawCalls) {
            stats.drawCalls = rendered.drawCalls;
            stats.triangles = rendered.triangles;
        }
        const auto frameEnd = Clock::now();
        stats.frameMs.Add(Seconds(frameEnd - frameStart) * 1000);
        if (stats.frames == 0) stats.startupMs = Seconds(frameEnd - ProgramStart) * 1000;
        stats.frames++;
        timeline.Sample(simTime);
        if (!o.stats.empty()) statsLog.Sample(simTime, StatsLog::ThreadCpuMs() - cpuStart, scene);
        return true;
    }

    // After the last frame: the end of a run by its limits is a quit too. Gives the exit code.
    int Finish() {
        if (!quitting) NotifyFocusLost();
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

    // Back from the background after `away` seconds (scripted; a real return has already lived them).
    void FocusGained(double away) {
        WallClock::Jump(away);
        scene.NotifyFocusGained();
    }

private:
    void NotifyFocusLost() {
        const auto begin = Clock::now();
        scene.NotifyFocusLost();
        stats.focusLossMs.Add(Seconds(Clock::now() - begin) * 1000);
    }
    void UpdateTimes() {
        stats.seconds = simTime;
        stats.wallSeconds = Seconds(Clock::now() - start);
        stats.botActions = bot ? bot->Actions() : -1;
        if (const PhysicsWorld* world = PhysicsWorld::Find(scene)) {
            const PhysicsWorld::BodyCounts bodies = world->CountBodies();
            stats.bodiesAwake = bodies.awake;
            stats.bodiesTotal = bodies.total;
        }
    }

    const AppOptions o;
    const std::unique_ptr<Backend> backend;
    const OpenAudio audio;
    Scene scene; // after the backend and the sound, so that it goes first
    RunStats stats;
    const std::unique_ptr<Bot> bot = o.bot ? std::make_unique<Bot>(o.seed) : nullptr;
    Timeline timeline;
    StatsLog statsLog;
    const bool fixedDt = o.headless || o.dt.has_value();
    const double dt = o.dt.value_or(1.0 / 60.0);
    const Clock::time_point start;
    Clock::time_point last;
    double simTime = 0;
    bool quitting = false;
    int exitCode = 0;
};

// What a run holds from loading to its end. In a browser the page runs the frames after RunApp has
// returned, so all of it lives on the heap, kept by the page.
struct Run {
    SceneData data;
    PresetSaveDir presetDir; // outlives the stores, so that a temporary one goes after they close
    OpenStores stores;
    std::unique_ptr<FrameLoop> loop; // first to go: it saves on the way out
};

} // namespace

int RunApp(const AppOptions& o, const std::function<void(Scene&)>& onSceneBuilt) {
    // First of all, so that a quit asked for while loading still ends in the first frame's save.
    const QuitSignals signals;
    Random::Seed(o.seed);
    Time::Reset();
    WallClock::Reset();
    if (o.clock) WallClock::StartAt(*o.clock);
    if (o.verbose) Log::SetPrintLevel(LogLevel::Debug);

    std::string error;
    auto run = std::make_unique<Run>();
    SceneData& data = run->data;
    const std::filesystem::path levelFile = o.levelData.empty() ? DefaultLevelData() : o.levelData;
    if (!LoadSceneData(levelFile, data, error, DefaultLevelData().parent_path())) {
        Log::Error(error);
        return 3;
    }
    // The backend reads the input script: a bad one stops the run before any store is made.
    int exitCode = 0;
    std::unique_ptr<Backend> backend = StartBackend(o, exitCode);
    if (!backend) return exitCode;
    if (!o.preset.empty() && !run->presetDir.Choose(o.saveDir, error)) {
        Log::Error(error);
        return 2;
    }
    if (!run->stores.Open(o.preset.empty() ? o.saveDir : run->presetDir.Dir(), error, exitCode)) {
        Log::Error(error);
        return exitCode;
    }
    DevMode::SetCommandLine(o.dev);
    DevMode::Load();
    Texts::SetLanguage(ChooseLanguage(o.lang));
    if (!o.preset.empty() && !WritePreset(o.preset, data, error)) {
        Log::Error(error);
        return 2;
    }
    run->loop = std::make_unique<FrameLoop>(o, std::move(backend));
    FrameLoop& loop = *run->loop;
    size_t lines = data.lines.size(); // the longest level's, so that every level's lines have columns
    for (const auto* levels : {&data.startingLevels, &data.randomLevels})
        for (const LevelData& level : *levels)
            lines = std::max(lines, level.lines.size());
    if (!loop.OpenTimeline(lines, error)) {
        Log::Error(error);
        return 1;
    }
    BuildGameScene(loop.GameScene(), data);
    // The maxed level is there to be looked at: it stays rather than offering the next level.
    if (!o.preset.empty() && LevelController::Instance)
        LevelController::Instance->moveOnFromCompleteLevel = false;
    if (onSceneBuilt) onSceneBuilt(loop.GameScene());
#ifdef __EMSCRIPTEN__
    // The page runs the frames from here on and keeps the run, stores open, for as long as it is
    // open; the page becoming hidden is the focus loss that matters there.
    FrameLoop* page = run.release()->loop.get();
    WebPage::SetHiddenHandler([page] { page->GameScene().NotifyFocusLost(); });
    WebPage::SetVisibleHandler([page] { page->FocusGained(0); });
    WebPage::SetReportSource([page] { return page->Report().dump(); });
    WebPage::SetScene(&page->GameScene());
    WebPage::RunFrames([page] { return page->Frame(); });
    return 0;
#else
    while (loop.Frame()) {
    }
    return loop.Finish();
#endif
}
