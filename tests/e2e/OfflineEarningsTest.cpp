// The real binary, headless, away from the game: the focus-loss save keeps the wall clock (--clock),
// and a start or a return pays each line its unattended rate for the time away, up to the cap. The
// rate the game derives agrees with what the same save earns when it runs unattended.
#include "Play.h"
#include "TestState.h"
#include "app/Report.h"
#include "platform/save/SaveStore.h"
#include "scene/Presets.h"
#include "scene/SceneData.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int64_t T = 1'800'000'000; // a wall-clock time the tests start from
constexpr const char* SavedAt = "SavedAtUtc";

// What a save holds: the lines bought and every bought line's stations at these indices.
struct Progress {
    std::vector<int32_t> lines{0};
    int32_t tubes = 4, container = 3, sell = 3;
    bool pinsPulled = false;
};

// A save written the way the maxed preset writes one, then cut down to `p`, with empty containers
// (stock made before would count as production), the tutorial done and no time in it yet.
void WriteSave(const fs::path& dir, const Progress& p) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    ASSERT_TRUE(WritePreset("maxed", data, error)) << error;
    {
        SaveStore::Batch batch;
        SaveStore::Save("PL_0", SaveIntList(p.lines));
        for (int32_t id : p.lines) {
            const std::string l = std::to_string(id);
            SaveStore::Save("TM_" + l + "_0", p.tubes);
            SaveStore::Save("TM_" + l + "_0_Pins", p.pinsPulled ? SaveIntList{0, 1} : SaveIntList{});
            SaveStore::Save("CR_" + l + "_1", p.container);
            SaveStore::Save("CR_" + l + "_1_PiecesCount", int32_t{0});
            SaveStore::Save("CR_" + l + "_1_SellablesCount", int32_t{0});
            SaveStore::Save("SA_" + l + "_2", p.sell);
        }
    }
    SaveStore::Close();
}

template <class T> T Saved(const fs::path& dir, const char* key, T fallback) {
    EXPECT_TRUE(SaveStore::Open(dir / "save.db"));
    const T value = SaveStore::Load(key, fallback);
    SaveStore::Close();
    return value;
}

class OfflineRun : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        root = FreshTestDirectory();
    }
    void TearDown() override {
        fs::remove_all(root);
        ResetProcessState();
    }
    // The binary's report over the save in `dir`; its log goes to dir/log.txt.
    static Json Run(const fs::path& dir, const std::string& args) { return play::RunGame(dir, args); }
    static std::string Log(const fs::path& dir) { return play::ReadFile(dir / "log.txt"); }
    // Line 0 maxed, played unattended for a minute from T: the save then holds its time and what its
    // shredder made.
    fs::path PlayedSave() {
        const fs::path dir = root / "played";
        WriteSave(dir, {});
        const Json r = Run(dir, "--clock " + std::to_string(T) + " --dt 0.02 --seconds 60");
        EXPECT_TRUE(r.is_object()) << Log(dir);
        EXPECT_EQ(Saved(dir, SavedAt, uint64_t{0}), uint64_t(T + 60));
        return dir;
    }
    fs::path CopyOf(const fs::path& from, const std::string& name) const {
        const fs::path to = root / name;
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
        return to;
    }
    fs::path root;
};

double SalesGoldPerSecond(const Json& r, double seconds) {
    double gold = 0;
    for (const Json& line : r["lines"])
        gold += line["gold_earned"].get<double>();
    return gold / seconds;
}

// Ten simulated minutes of each save with nobody touching it; the rate the game derives at their end
// (the one a return would pay) is within 15 % of the gold the sales made per second meanwhile.
TEST_F(OfflineRun, TheDerivedRateAgreesWithTenUnattendedMinutes) {
    const struct {
        const char* name;
        Progress progress;
        const char* limit; // of line 0
    } cases[] = {
        {"line 0 maxed", {}, "saw"},
        {"line 0 with the saw and no auto baker", {{0}, 3, 1, 1}, "no_baker"},
        {"the maxed preset", {{0, 1, 2, 3, 4}}, "saw"},
        {"a half-upgraded line", {{0}, 3, 2, 2}, "saw"},
        {"line 0 maxed, pins pulled", {{0}, 4, 3, 3, true}, "baker"},
    };
    // The saves run side by side: ten minutes each is a few seconds of the machine.
    std::vector<std::future<Json>> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const fs::path dir = root / ("rate" + std::to_string(i));
        WriteSave(dir, cases[i].progress);
        runs.push_back(std::async(std::launch::async, [this, dir] {
            return Run(dir, "--clock " + std::to_string(T) + " --dt 0.02 --seconds 600");
        }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const Json r = runs[i].get();
        ASSERT_TRUE(r.is_object()) << c.name;
        const double measured = SalesGoldPerSecond(r, 600), derived = r["offline_rate"].get<double>();
        EXPECT_EQ(r["lines"][0]["unattended"]["limit"], c.limit);
        if (std::string(c.limit) == "no_baker") {
            EXPECT_EQ(derived, 0);
            EXPECT_EQ(measured, 0);
            continue;
        }
        EXPECT_NEAR(derived, measured, 0.15 * measured) << r["lines"].dump();
    }
}

// A later start pays rate × min(away, cap); a clock behind the save, a return within a minute, a
// save without a time and a player in the tutorial pay nothing.
TEST_F(OfflineRun, AStartPaysTheTimeAwayUpToTheCap) {
    const fs::path played = PlayedSave();
    const int64_t saved = T + 60;
    const uint64_t gold = Saved(played, "GoldAmount", uint64_t{0});
    const struct {
        const char* name;
        int64_t clock;
        int64_t paidSeconds;
    } cases[] = {
        {"two hours later", saved + 7200, 7200},
        {"a day later: the cap", saved + 86400, 3 * 3600},
        {"the clock went back", saved - 7200, 0},
        {"half a minute later", saved + 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = CopyOf(played, "start");
        const Json r = Run(dir, "--frames 1 --clock " + std::to_string(c.clock));
        ASSERT_TRUE(r.is_object()) << Log(dir);
        EXPECT_EQ(r["offline_seconds"], c.paidSeconds);
        EXPECT_EQ(r["offline_payments"], c.paidSeconds > 0 ? 1 : 0);
        const double rate = r["offline_paid_rate"].get<double>();
        if (c.paidSeconds > 0) {
            EXPECT_GT(rate, 10);
        }
        EXPECT_NEAR(r["offline_gold"].get<double>(), rate * double(c.paidSeconds), 1 + rate * 0.001);
        EXPECT_EQ(r["gold"].get<uint64_t>(), gold + r["offline_gold"].get<uint64_t>());
        EXPECT_EQ(Saved(dir, "GoldAmount", uint64_t{0}), r["gold"].get<uint64_t>());
        EXPECT_EQ(Saved(dir, SavedAt, uint64_t{0}), uint64_t(c.clock)) << "the time starts again from now";
        EXPECT_EQ(Log(dir).find("clock is 7200 s behind") != std::string::npos, c.clock < saved) << Log(dir);
    }

    const fs::path old = root / "no time";
    WriteSave(old, {});
    Json r = Run(old, "--frames 1 --clock " + std::to_string(T));
    ASSERT_TRUE(r.is_object()) << Log(old);
    EXPECT_EQ(r["offline_payments"], 0) << "a save from before the time was kept";

    // A complete level offers the next one, to which only its reward crosses: nothing to pay there.
    const fs::path complete = root / "complete";
    fs::create_directories(complete);
    r = Run(complete, "--preset maxed --frames 1 --clock " + std::to_string(T));
    ASSERT_TRUE(r.is_object()) << Log(complete);
    r = Run(complete, "--frames 1 --clock " + std::to_string(T + 7200));
    ASSERT_TRUE(r.is_object()) << Log(complete);
    EXPECT_EQ(r["offline_payments"], 0) << Log(complete);
    EXPECT_EQ(Saved(complete, SavedAt, uint64_t{0}), uint64_t(T + 7200)) << "the time starts again from now";

    const fs::path tutorial = root / "tutorial";
    fs::create_directories(tutorial);
    ASSERT_TRUE(SaveStore::Open(tutorial / "save.db"));
    SaveStore::Save(SavedAt, uint64_t(T));
    SaveStore::Close();
    r = Run(tutorial, "--frames 1 --clock " + std::to_string(T + 7200));
    ASSERT_TRUE(r.is_object()) << Log(tutorial);
    EXPECT_EQ(r["offline_payments"], 0) << "a new player in the first-run tutorial";
    EXPECT_EQ(r["gold"], 50);
}

// In one run: a focus loss, then a gain an hour later pays once; a second gain pays nothing, and the
// welcome-back window is up once the HUD is.
TEST_F(OfflineRun, AFocusLossThenAGainAnHourLaterPaysOnce) {
    const fs::path dir = CopyOf(PlayedSave(), "focus");
    std::ofstream(root / "away.jsonl") << R"({"t":1,"type":"focus-lost"})"
                                          "\n"
                                       << R"({"t":2,"type":"focus-gained","away":3600})"
                                          "\n"
                                       << R"({"t":3,"type":"focus-gained","away":0})"
                                          "\n";
    const Json r = Run(dir, "--seconds 4 --clock " + std::to_string(T + 70) + " --input '" +
                                (root / "away.jsonl").string() + "'");
    ASSERT_TRUE(r.is_object()) << Log(dir);
    EXPECT_EQ(r["offline_payments"], 1);
    EXPECT_NEAR(r["offline_seconds"].get<double>(), 3600, 1)
        << "the second the game ran meanwhile is not paid";
    EXPECT_NEAR(r["offline_gold"].get<double>(), r["offline_paid_rate"].get<double>() * 3600, 30);
    EXPECT_NE(std::find(r["windows_open"].begin(), r["windows_open"].end(), "WelcomeBackWindow"),
              r["windows_open"].end())
        << r["windows_open"].dump();
}

// The bot, back after two hours, reads the welcome-back card, collects and plays on from the HUD.
TEST_F(OfflineRun, TheBotCollectsTheWelcomeBackCardAndPlaysOn) {
    const fs::path dir = CopyOf(PlayedSave(), "bot");
    const Json r = Run(dir, "--bot --seconds 30 --clock " + std::to_string(T + 60 + 7200));
    ASSERT_TRUE(r.is_object()) << Log(dir);
    EXPECT_EQ(r["offline_payments"], 1);
    EXPECT_EQ(r["windows_open"], Json::array({"HUD"}));
    EXPECT_GT(r["bot_actions"].get<int>(), 3);
}

// A kill anywhere in the payment's commit leaves the save as it was (no gold, the old time) or with
// both the gold and the new time: never one without the other.
TEST_F(OfflineRun, AKillInThePaymentCommitLeavesTheOldStateOrTheNewOne) {
    const fs::path played = PlayedSave();
    const uint64_t gold = Saved(played, "GoldAmount", uint64_t{0});
    const int64_t back = T + 60 + 7200;
    const fs::path referenceDir = CopyOf(played, "reference");
    const Json reference = Run(referenceDir, "--frames 1 --clock " + std::to_string(back));
    ASSERT_TRUE(reference.is_object()) << Log(referenceDir);
    const uint64_t paid = reference["offline_gold"].get<uint64_t>();
    ASSERT_GT(paid, 0u);
    int before = 0, after = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const fs::path dir = CopyOf(played, "kill");
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            const std::string saveDir = dir.string(), clock = std::to_string(back);
            execl(JL_BINARY, JL_BINARY, "--headless", "--verbose", "--seconds", "36000", "--clock",
                  clock.c_str(), "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        // Read the log until the payment's commit is announced, then kill at once (inside it, mostly),
        // a moment later, or once it is surely done.
        FILE* log = fdopen(out[0], "r");
        char line[4096];
        while (fgets(line, sizeof line, log))
            if (std::string(line).find("SaveStore: committing") != std::string::npos) break;
        if (round % 3 == 1) usleep(static_cast<useconds_t>(round * 150));
        if (round % 3 == 2) usleep(50'000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        fclose(log);
        const uint64_t g = Saved(dir, "GoldAmount", uint64_t{0});
        const uint64_t at = Saved(dir, SavedAt, uint64_t{0});
        if (g == gold) {
            EXPECT_EQ(at, uint64_t(T + 60)) << "no payment: the old time";
            ++before;
        } else {
            EXPECT_EQ(g, gold + paid);
            EXPECT_EQ(at, uint64_t(back)) << "the payment: the new time";
            ++after;
        }
    }
    EXPECT_EQ(before + after, 12);
    RecordProperty("killed_before_the_payment", before);
    RecordProperty("killed_after_the_payment", after);
}

// With --clock and --seed a run with time away replays exactly: the same report and timeline.
TEST_F(OfflineRun, TheClockAndTheSeedReplayARunExactly) {
    const fs::path played = PlayedSave();
    std::ofstream(root / "away.jsonl") << R"({"t":3,"type":"focus-lost"})"
                                          "\n"
                                       << R"({"t":4,"type":"focus-gained","away":5000})"
                                          "\n";
    std::vector<std::string> reports, timelines;
    for (const char* name : {"first", "second"}) {
        const fs::path dir = CopyOf(played, name);
        Json r =
            Run(dir, "--seed 3 --seconds 20 --clock " + std::to_string(T + 4000) + " --input '" +
                         (root / "away.jsonl").string() + "' --timeline '" + (dir / "t.csv").string() + "'");
        ASSERT_TRUE(r.is_object()) << Log(dir);
        EXPECT_EQ(r["offline_payments"], 2) << "the start and the return";
        for (const char* key : TimingKeys)
            r.erase(key);
        reports.push_back(r.dump(2));
        std::ifstream in(dir / "t.csv");
        timelines.push_back(std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(timelines[0], timelines[1]);
    // The last column adds up the payments: the start's from second 0, the return's from second 4.
    std::istringstream rows(timelines[0]);
    std::vector<uint64_t> paid;
    for (std::string row; std::getline(rows, row);)
        if (!row.starts_with("time")) paid.push_back(std::stoull(row.substr(row.rfind(',') + 1)));
    ASSERT_GT(paid.size(), 5u);
    EXPECT_GT(paid[0], 0u);
    EXPECT_EQ(paid[3], paid[0]);
    EXPECT_GT(paid[4], paid[3]);
    EXPECT_EQ(paid.back(), paid[4]);
}

} // namespace
