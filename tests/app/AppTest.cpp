#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("jl_app_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

struct FocusCounter : Component {
    int* count;
    int raiseAtFrame;
    int frame = 0;
    FocusCounter(int* c, int raiseAt) : count(c), raiseAtFrame(raiseAt) {}
    void OnFocusLost() override { ++*count; }
    void Update() override {
        if (++frame == raiseAtFrame) std::raise(SIGTERM);
    }
};

TEST(App, QuittingRunsTheFocusLossCallbackExactlyOnce) {
    Log::SetQuiet(true);
    struct Way {
        const char* name;
        std::vector<std::string> args;
        int raiseAt;
    };
    auto dir = TempDir("focus");
    for (const Way& w : {Way{"end of a headless run", {"--headless", "--frames", "30"}, -1},
                         Way{"SIGTERM", {"--headless"}, 10}}) {
        SCOPED_TRACE(w.name);
        std::vector<std::string> args = w.args;
        args.insert(args.end(), {"--save-dir", dir.string()});
        std::string error;
        auto o = ParseAppOptions(args, error);
        ASSERT_TRUE(o) << error;
        int count = 0;
        int rc = RunApp(
            *o, [&](Scene& s) { s.CreateObject("probe")->AddComponent<FocusCounter>(&count, w.raiseAt); });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(count, 1);
    }
    std::filesystem::remove_all(dir);
}

// Frame statistics take constant memory, so a frame limit can be as large as its type.
TEST(App, AFrameLimitAsLargeAsItsTypeRunsUntilTheOtherLimit) {
    Log::SetQuiet(true);
    auto dir = TempDir("frames");
    std::string error;
    auto o = ParseAppOptions(
        {"--headless", "--frames", "9223372036854775807", "--seconds", "0.5", "--save-dir", dir.string()},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->frames, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RunApp(*o), 0);
    std::filesystem::remove_all(dir);
}

// Reads the physics step count when the run ends (a run's end is a focus loss).
struct StepProbe : Component {
    int64_t* steps;
    explicit StepProbe(int64_t* s) : steps(s) {}
    void OnFocusLost() override {
        const PhysicsWorld* world = scene().GetSystem<PhysicsWorld>();
        *steps = world ? world->StepCount() : -1;
    }
};

TEST(App, AFixedDtRunLosesNoSimulatedTimeToLongFrames) {
    Log::SetQuiet(true);
    auto dir = TempDir("steps");
    std::string error;
    auto o =
        ParseAppOptions({"--headless", "--dt", "0.1", "--seconds", "10", "--save-dir", dir.string()}, error);
    ASSERT_TRUE(o) << error;
    int64_t steps = 0;
    ASSERT_EQ(RunApp(*o, [&](Scene& s) { s.CreateObject("probe")->AddComponent<StepProbe>(&steps); }), 0);
    EXPECT_EQ(Time::FrameCount(), 100);
    EXPECT_EQ(steps, 500); // 10 s of 0.02 s steps, five in every 0.1 s frame
    std::filesystem::remove_all(dir);
}

TEST(AppOptions, BadOptionsNameTheProblem) {
    struct Bad {
        std::vector<std::string> args;
        std::string mentions;
    };
    for (const Bad& b : std::vector<Bad>{{{"--frames", "-3"}, "--frames"},
                                         {{"--frames"}, "needs a value"},
                                         {{"--dt", "0"}, "--dt"},
                                         {{"--dt", "1e-300"}, "--dt"},
                                         {{"--dt", "0.00009"}, "--dt"},
                                         {{"--dt", "1.5"}, "--dt"},
                                         {{"--dt", "1e308"}, "--dt"},
                                         {{"--size", "12x"}, "--size"},
                                         {{"--seed", "abc"}, "--seed"},
                                         {{"--preset", "max"}, "--preset"},
                                         {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
                                         {{"--whatever"}, "unknown option"}}) {
        std::string error;
        EXPECT_FALSE(ParseAppOptions(b.args, error));
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
    std::string error;
    auto o = ParseAppOptions({"--headless", "--size", "720x1280", "--seconds", "2.5", "--seed", "9"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->seed, 9u);
    for (const char* dt : {"0.0001", "1"}) {
        o = ParseAppOptions({"--dt", dt}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_DOUBLE_EQ(*o->dt, std::stod(dt));
    }
}

// The usage text is made from the parser's own table, so every option it lists is one the parser takes.
TEST(AppOptions, EveryOptionInTheUsageTextIsAccepted) {
    std::istringstream usage(AppUsage());
    int listed = 0;
    for (std::string line; std::getline(usage, line);) {
        std::istringstream words(line);
        std::string names, second;
        words >> names >> second;
        if (!names.starts_with("-")) continue;
        std::vector<std::string> args{names.substr(names.rfind(',') + 1)};
        // Value names are capitalised (N, S, FILE, WxH, NAME); a flag's help text is not. "1" suits the
        // numbers and paths.
        if (!second.empty() && std::isupper(static_cast<unsigned char>(second[0])))
            args.push_back(second == "WxH" ? "100x200" : second == "NAME" ? "maxed" : "1");
        std::string error;
        EXPECT_TRUE(ParseAppOptions(args, error)) << line << "\n" << error;
        ++listed;
    }
    EXPECT_GE(listed, 15);
}

// The README's option list is the reader's --help: every option the parser takes is in it.
TEST(AppOptions, TheReadmeListsEveryOption) {
    std::ifstream in(std::filesystem::path(JL_SOURCE_DIR) / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    const size_t begin = readme.find("### Options");
    ASSERT_NE(begin, std::string::npos);
    const std::string section = readme.substr(begin, readme.find("\n#", begin + 1) - begin);
    std::istringstream usage(AppUsage());
    for (std::string line; std::getline(usage, line);) {
        std::istringstream words(line);
        std::string names;
        words >> names;
        if (!names.starts_with("-")) continue;
        const std::string name = names.substr(names.rfind(',') + 1);
        EXPECT_NE(section.find("`" + name), std::string::npos) << name << " is missing from the README";
    }
}

// The real binary, as a player's machine runs it.
nlohmann::json RunBinary(const std::filesystem::path& dir, const std::string& extra = "") {
    auto report = dir / "report.json";
    std::string cmd = std::string(JL_BINARY) + " --headless --frames 60 --save-dir '" + dir.string() +
                      "' --report '" + report.string() + "' " + extra + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Binary, NewPlayerAndGarbageSaveFilesBothStartWith50Gold) {
    auto dir = TempDir("binary");
    nlohmann::json r = RunBinary(dir);
    EXPECT_EQ(r.value("gold", -1), 50);
    EXPECT_EQ(r.value("gems", -1), 0);
    EXPECT_EQ(r.value("frames", -1), 60);
    EXPECT_TRUE(r.contains("frame_ms") && r["frame_ms"].contains("p99"));

    int garbage = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".db") continue;
        std::ofstream(e.path(), std::ios::trunc) << "this is not a store " << ++garbage;
    }
    ASSERT_GE(garbage, 2);
    r = RunBinary(dir);
    EXPECT_EQ(r.value("gold", -1), 50);
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().find(".broken-") == std::string::npos) continue;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        kept += text.starts_with("this is not a store") ? 1 : 0;
    }
    EXPECT_EQ(kept, garbage);
    std::filesystem::remove_all(dir);
}

TEST(Binary, BadOptionsExitWith2) {
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(JL_BINARY) + " --frames nope 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(JL_BINARY) + " --help >/dev/null").c_str())), 0);
}

TEST(Binary, BrokenSceneDataStopsWithExitCode3AndNamesTheField) {
    auto dir = TempDir("level");
    std::ofstream(dir / "level.json") << R"({"id": "one"})";
    std::string cmd = std::string(JL_BINARY) + " --headless --frames 1 --save-dir '" + dir.string() +
                      "' --level '" + (dir / "level.json").string() + "' 2>'" + (dir / "err.txt").string() +
                      "'";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 3);
    std::ifstream in(dir / "err.txt");
    std::string err((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(err.find("level.json: id: expected an integer"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

// A copy of the bundled scene data elsewhere (as the README's swipe screenshot uses one) still plays,
// its level templates found in the bundled data's folder.
TEST(Binary, ACopyOfTheSceneDataElsewhereFindsTheBundledLevels) {
    auto dir = TempDir("level-copy");
    std::filesystem::copy_file(std::filesystem::path(JL_SOURCE_DIR) / "data" / "level.json",
                               dir / "level.json");
    const std::string cmd = std::string(JL_BINARY) + " --headless --frames 2 --save-dir '" + dir.string() +
                            "' --level '" + (dir / "level.json").string() + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::ifstream in(dir / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

TEST(Binary, InputFilesThatAreNotRegularFilesStopWithAMessage) {
    auto dir = TempDir("inputs");
    struct Case {
        const char* option;
        std::string file;
        int exitCode;
    };
    for (const Case& c : {Case{"--input", dir.string(), 2}, Case{"--input", "/dev/zero", 2},
                          Case{"--level", dir.string(), 3}, Case{"--level", "/dev/zero", 3}}) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file);
        const std::string cmd = std::string(JL_BINARY) + " --headless --frames 1 --save-dir '" +
                                dir.string() + "' " + c.option + " '" + c.file + "' 2>'" +
                                (dir / "err.txt").string() + "'";
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), c.exitCode);
        std::ifstream in(dir / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(err.find(c.file + ": not a regular file"), std::string::npos) << err;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
