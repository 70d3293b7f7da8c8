/*
 * Plays the game in two ways: inside the test process through ParseAppOptions and RunApp, and as a
 * separate process the shell starts from JL_BINARY. In-process tests put a probe component into
 * the scene, which writes what it saw through a pointer to a local of the test. Separate runs are
 * judged from outside, by exit code, stderr text, JSON report and the files left behind. Exit code
 * 0 is a finished run, 2 a bad option, input script or save directory, 3 bad scene data and 4 a
 * save directory already in use.
 */
#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

// The process id keeps test programs that run at the same time apart, and removing the directory
// first clears what an earlier process with the same id left. A second call with the same name
// empties the directory again, so each test needs its own name.
std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("jl_app_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Counts focus losses into the caller's int, which must outlive RunApp. Update numbers its own
// calls from 1 and raises SIGTERM in call raiseAtFrame, so -1 never matches and the run has to end
// by itself.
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

// A run that reaches its frame limit and one stopped by a signal must both end in a single focus
// loss. A count of 0 would mean the end skipped the callback, 2 that it ran twice on the way out.
TEST(App, QuittingRunsTheFocusLossCallbackExactlyOnce) {
    Log::SetQuiet(true);
    struct Way {
        const char* name;
        std::vector<std::string> args;
        int raiseAt;
    };
    auto dir = TempDir("focus");
    // The second way sets no frame limit, so it is the signal raised in the probe's tenth Update
    // that ends it.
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
    // The value is 2^63 - 1, which a double cannot hold exactly, so equality shows that the parser
    // keeps every digit. The run below then ends by its half second.
    EXPECT_EQ(*o->frames, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RunApp(*o), 0);
    std::filesystem::remove_all(dir);
}

// Reads the physics step count when the run ends (a run's end is a focus loss).
struct StepProbe : Component {
    int64_t* steps;
    explicit StepProbe(int64_t* s) : steps(s) {}
    void OnFocusLost() override {
        // -1 marks a scene without a physics world, which 0 would not tell apart from a world that
        // never stepped.
        const PhysicsWorld* world = scene().GetSystem<PhysicsWorld>();
        *steps = world ? world->StepCount() : -1;
    }
};

// With --dt 0.1 a run of 10 s is 100 frames. Physics has to catch up fully in each of them: a cap
// of, say, three steps a frame would give 300 instead of 500.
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

// Each row is refused for one reason, and the message must contain the option or that reason. The
// --dt rows lie outside both ends of its range: 0.00009 and 1.5 fail here, while 0.0001 and 1 pass
// at the end of the test, so the limits themselves are allowed.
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
        // Only a line whose first word begins with a dash counts as an option.
        if (!names.starts_with("-")) continue;
        // Where a line gives two spellings, as in "-x,--example", the part after the last comma is
        // taken. Without a comma rfind returns npos, and npos + 1 wraps to 0, so the whole word is
        // kept.
        std::vector<std::string> args{names.substr(names.rfind(',') + 1)};
        // Value names are capitalised (N, S, FILE, WxH, NAME); a flag's help text is not. "1" suits the
        // numbers and paths.
        if (!second.empty() && std::isupper(static_cast<unsigned char>(second[0])))
            args.push_back(second == "WxH" ? "100x200" : second == "NAME" ? "maxed" : "1");
        std::string error;
        EXPECT_TRUE(ParseAppOptions(args, error)) << line << "\n" << error;
        ++listed;
    }
    // Keeps the test from passing on nothing, for example when a new layout of the usage text
    // makes the loop skip its lines.
    EXPECT_GE(listed, 15);
}

// The README's option list is the reader's --help: every option the parser takes is in it.
TEST(AppOptions, TheReadmeListsEveryOption) {
    std::ifstream in(std::filesystem::path(JL_SOURCE_DIR) / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    const size_t begin = readme.find("### Options");
    ASSERT_NE(begin, std::string::npos);
    // The section ends at the next line that begins with #. If no heading follows, find returns
    // npos and the huge length makes substr stop at the end of the text.
    const std::string section = readme.substr(begin, readme.find("\n#", begin + 1) - begin);
    std::istringstream usage(AppUsage());
    for (std::string line; std::getline(usage, line);) {
        std::istringstream words(line);
        std::string names;
        words >> names;
        if (!names.starts_with("-")) continue;
        const std::string name = names.substr(names.rfind(',') + 1);
        // The search includes only the opening backquote, so an entry may go on with its value
        // name inside the same code span.
        EXPECT_NE(section.find("`" + name), std::string::npos) << name << " is missing from the README";
    }
}

// The real binary, as a player's machine runs it.
nlohmann::json RunBinary(const std::filesystem::path& dir, const std::string& extra = "") {
    auto report = dir / "report.json";
    // The paths are quoted for the shell, while extra is pasted in bare so that it can carry
    // several options.
    std::string cmd = std::string(JL_BINARY) + " --headless --frames 60 --save-dir '" + dir.string() +
                      "' --report '" + report.string() + "' " + extra + " 2>/dev/null";
    // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
    // that returns one.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    // With exceptions turned off, a missing or malformed report gives a discarded value instead of
    // throwing here.
    return nlohmann::json::parse(in, nullptr, false);
}

// The first run creates the stores, the test overwrites every .db file with plain text, and the
// second run must again start with 50 gold while the unreadable files stay on disk under a
// .broken- name.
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
    // The game keeps more than one store; fewer than two spoiled files would mean that the loop
    // above missed some.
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
    // One kept file for each spoiled one, so none was deleted and none replaced another.
    EXPECT_EQ(kept, garbage);
    std::filesystem::remove_all(dir);
}

// std::system returns a wait status and not the exit code, so WEXITSTATUS has to unpack it: on
// Linux an exit code of 2 arrives as 512.
TEST(Binary, BadOptionsExitWith2) {
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(JL_BINARY) + " --frames nope 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(JL_BINARY) + " --help >/dev/null").c_str())), 0);
}

// The id is a string where an integer is needed. The message must lead from the file to the field
// to what was expected there.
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
    // The exit code alone would not show a problem that was logged while the run went on, so the
    // log is searched too.
    EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

// A directory has no text to read and /dev/zero never ends, so a reader that did not check the
// kind of file first could hang or fill memory. Both options must give the same message; only the
// exit code differs, 2 for the input script and 3 for the scene data.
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

// A file that cannot be opened reads as an empty string, which lets a caller poll a log that does
// not exist yet.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first path is a regular file, the second lies below one, so neither can be opened or created
// as a directory. The file must keep its text afterwards.
TEST(Binary, ASaveDirectoryThatIsNoDirectoryStopsWithExitCode2) {
    auto dir = TempDir("savedir");
    std::ofstream(dir / "file") << "not a directory";
    for (const std::filesystem::path& saveDir : {dir / "file", dir / "file" / "below"}) {
        SCOPED_TRACE(saveDir);
        const std::string cmd = std::string(JL_BINARY) + " --headless --frames 1 --save-dir '" +
                                saveDir.string() + "' 2>'" + (dir / "err.txt").string() + "'";
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
        const std::string err = ReadText(dir / "err.txt");
        EXPECT_NE(err.find("cannot use " + saveDir.string() + " as the save directory"), std::string::npos)
            << err;
    }
    EXPECT_EQ(ReadText(dir / "file"), "not a directory");
    std::filesystem::remove_all(dir);
}

TEST(Binary, ABadInputScriptStopsTheRunBeforeAnyStoreIsMade) {
    auto dir = TempDir("badinput");
    std::ofstream(dir / "in.jsonl") << R"({"t":1e308,"type":"focus-lost"})"
                                    << "\n";
    const std::string cmd = std::string(JL_BINARY) + " --headless --frames 1 --save-dir '" +
                            (dir / "save").string() + "' --input '" + (dir / "in.jsonl").string() + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
    EXPECT_NE(ReadText(dir / "err.txt").find("\"t\": expected a number from 0 to"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "save.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.db"));
    std::filesystem::remove_all(dir);
}

// Two copies on one save directory would overwrite each other's progress: the second one says so and
// stops without touching the stores; once the first has gone, the directory is free again.
TEST(Binary, ASecondCopyOnTheSameSaveDirectoryStopsWithExitCode4) {
    auto dir = TempDir("twocopies");
    const std::string saveDir = (dir / "save").string();
    // The first copy has 1e9 s to play, far more than the test waits, so it holds the directory
    // until it is told to stop. The shell puts it in the background and prints its process id,
    // which is read back through the pipe.
    const std::string first = std::string(JL_BINARY) + " --headless --seconds 1e9 --dt 0.1 --save-dir '" +
                              saveDir + "' 2>'" + (dir / "first.txt").string() + "' & echo $!";
    FILE* started = ::popen(first.c_str(), "r");
    ASSERT_NE(started, nullptr);
    int pid = 0;
    ASSERT_EQ(std::fscanf(started, "%d", &pid), 1);
    ::pclose(started);
    // Waits up to 4 s (200 times 20 ms) for the first copy to log that it opened or created a
    // store. Without the wait the second copy could reach the directory first and run normally.
    for (int i = 0; i < 200 && ReadText(dir / "first.txt").find("opened") == std::string::npos &&
                    ReadText(dir / "first.txt").find("created") == std::string::npos;
         ++i)
        ::usleep(20'000);

    const std::string second = std::string(JL_BINARY) + " --headless --frames 1 --save-dir '" + saveDir +
                               "' 2>'" + (dir / "second.txt").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(second.c_str())), 4);
    const std::string err = ReadText(dir / "second.txt");
    EXPECT_NE(err.find("another copy of the game is using " + saveDir), std::string::npos) << err;
    // No line from SaveStore may appear, so the second copy has to stop before it gets to the
    // stores.
    EXPECT_EQ(err.find("SaveStore"), std::string::npos) << "the stores are left alone: " << err;

    ::kill(pid, SIGTERM);
    // Signal 0 sends nothing and only asks whether the process still exists. The game was started
    // by a shell that has since exited, so it is no child of this process and waitpid could not
    // wait for it. The loop gives up after 10 s.
    for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i)
        ::usleep(20'000);
    EXPECT_EQ(WEXITSTATUS(std::system(second.c_str())), 0);
    std::filesystem::remove_all(dir);
}

// `| head` closes the game's output: the run ends as on SIGTERM, and a preset's temporary directory
// goes with it.
TEST(Binary, APresetRunWhoseOutputPipeClosesRemovesItsTemporaryDirectory) {
    // TMPDIR makes this directory the place for temporary files, and no --save-dir is given, so
    // whatever the preset run creates and forgets shows up here.
    auto dir = TempDir("sigpipe");
    const std::string cmd = "TMPDIR='" + dir.string() + "' " + JL_BINARY +
                            " --headless --seconds 600 --preset maxed --verbose 2>&1 | head -c 1 >/dev/null";
    // The result is not used because a pipeline's status is that of its last command, here head,
    // and says nothing about the game.
    std::system(cmd.c_str());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    // The text after << is built only when the check fails, so left.front() is not called on an
    // empty vector.
    EXPECT_TRUE(left.empty()) << left.front();
    std::filesystem::remove_all(dir);
}

// Links planted in the save directory, where the game writes its stores, their journals and the
// publisher's journal: none is followed (the files they point at keep every byte, a torn last line
// included), none is moved aside, and each is named.
TEST(Binary, LinksPlantedInTheSaveDirectoryAreNeitherFollowedNorMoved) {
    namespace fs = std::filesystem;
    auto dir = TempDir("links");
    const fs::path save = dir / "save", elsewhere = dir / "elsewhere";
    const std::string run = std::string(JL_BINARY) + " --headless --seconds 1 --input '" +
                            (dir / "in.jsonl").string() + "' --save-dir ";
    std::ofstream(dir / "in.jsonl") << R"({"t":0.5,"type":"focus-lost"})"
                                    << "\n";
    // A normal run with its own save directory makes a real store for one of the links to point
    // at. Following that link would find a valid save.db, not a broken one.
    ASSERT_EQ(WEXITSTATUS(std::system((run + "'" + elsewhere.string() + "' 2>/dev/null").c_str())), 0);
    fs::create_directories(save);
    std::ofstream(dir / "victim.txt") << "a line\nand a torn tail";
    std::ofstream(dir / "victim-wal") << "not a log";
    fs::create_symlink(dir / "victim.txt", save / "analytics.jsonl");
    fs::create_symlink(elsewhere / "save.db", save / "save.db");
    fs::create_symlink(dir / "victim-wal", save / "prefs.db-wal");
    // Read after the first run has ended and before the second starts, so a difference later can
    // only come through the link.
    const std::string storeBefore = ReadText(elsewhere / "save.db");

    const std::string cmd = run + "'" + save.string() + "' 2>'" + (dir / "err.txt").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    EXPECT_EQ(ReadText(dir / "victim.txt"), "a line\nand a torn tail");
    EXPECT_EQ(ReadText(dir / "victim-wal"), "not a log");
    EXPECT_EQ(ReadText(elsewhere / "save.db"), storeBefore);
    // A store opened through the link could leave its journal beside the target, even if the
    // store's own bytes stayed the same.
    EXPECT_FALSE(fs::exists(elsewhere / "save.db-wal"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(save))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    // Exactly the planted links are left: no .broken- file, and no new prefs.db beside the planted
    // prefs.db-wal.
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "prefs.db-wal", "save.db"}));
    const std::string err = ReadText(dir / "err.txt");
    for (const char* named :
         {"analytics.jsonl", "save.db is a symbolic link", "prefs.db-wal is a symbolic link"})
        EXPECT_NE(err.find(named), std::string::npos) << named << " in " << err;
    fs::remove_all(dir);
}

// The real game on a real full disk (a 300 KB tmpfs; skipped where mounting one is not allowed): the
// progress loads, nothing is moved aside, one error per store says saves are not made, and once
// there is room the next run saves again.
TEST(Binary, OnAFullDiskTheProgressLoadsStaysAndIsSavedOnceThereIsRoom) {
    namespace fs = std::filesystem;
    auto dir = TempDir("fulldisk");
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=300k") != 0) {
        // The guard below does not exist yet, so the directory has to be removed by hand before
        // the test is skipped.
        fs::remove_all(dir);
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    // Cleans up on every way out, also when an ASSERT returns early. MNT_DETACH unmounts even
    // while something still uses the disk, and it must come before remove_all, which cannot remove
    // a mount point. The error_code keeps the destructor from throwing.
    struct Unmount {
        fs::path at;
        ~Unmount() {
            ::umount2(at.c_str(), MNT_DETACH);
            std::error_code ec;
            fs::remove_all(at.parent_path(), ec);
        }
    } unmount{disk};
    std::ofstream(dir / "in.jsonl") << R"({"t":0.5,"type":"focus-lost"})"
                                    << "\n"
                                    << R"({"t":1.0,"type":"focus-lost"})"
                                    << "\n";
    // Only the save directory is on the small disk. The input script, report and log lie beside
    // it, so they can still be written when it is full. Each call overwrites the log and the
    // report of the one before.
    auto run = [&](const std::string& extra) {
        const std::string cmd = std::string(JL_BINARY) + " --headless --seconds 1.5 --input '" +
                                (dir / "in.jsonl").string() + "' --save-dir '" + disk.string() +
                                "' --report '" + (dir / "report.json").string() + "' " + extra + " 2>'" +
                                (dir / "err.txt").string() + "'";
        const int code = WEXITSTATUS(std::system(cmd.c_str()));
        std::ifstream in(dir / "report.json");
        return std::pair{code, nlohmann::json::parse(in, nullptr, false)};
    };
    // Puts progress on the disk while there is still room. The later runs name no preset, so the
    // lines they report must come from the stores.
    ASSERT_EQ(run("--preset maxed").first, 0);
    {
        // The inner block closes the file before the game starts. Up to 200 blocks of 4096 bytes
        // make 819,200, more than the 300 KB disk holds, so a failed write ends the loop early.
        std::ofstream fill(disk / "fill", std::ios::binary);
        const std::string block(4096, '\0');
        for (int i = 0; i < 200 && fill.write(block.data(), block.size()); ++i) {
        }
    }
    const auto [code, full] = run("");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(full.value("lines_bought", nlohmann::json()), nlohmann::json({0, 1, 2, 3, 4}));
    const std::string err = ReadText(dir / "err.txt");
    EXPECT_NE(err.find("SaveStore: cannot write"), std::string::npos) << err;
    // A store that cannot be written is not a broken one, so the full disk must not cause any file
    // to be set aside.
    for (const auto& e : fs::directory_iterator(disk))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();

    // Removing the filler is the only change between the two runs. The same lines must load again,
    // this time without an [error] line.
    fs::remove(disk / "fill");
    const auto [again, room] = run("");
    EXPECT_EQ(again, 0);
    EXPECT_EQ(room.value("lines_bought", nlohmann::json()), nlohmann::json({0, 1, 2, 3, 4}));
    EXPECT_EQ(ReadText(dir / "err.txt").find("[error]"), std::string::npos) << ReadText(dir / "err.txt");
}

} // namespace
