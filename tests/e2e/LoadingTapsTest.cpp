// The real binary, headless, with scripted taps: taps made while the loading window shows (also while
// it fades out) stay with it, and the taps after it all count — the first on the plate buys the
// line, even right after the fade, and the first on the tubes machine selects it.
#include "ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "tube/TubesMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

void Tap(std::ofstream& out, double down, double up, glm::vec2 p) {
    out << Json{{"t", down}, {"type", "down"}, {"x", p.x}, {"y", p.y}}.dump() << "\n"
        << Json{{"t", up}, {"type", "up"}, {"x", p.x}, {"y", p.y}}.dump() << "\n";
}

Json RunGame(const fs::path& dir, double seconds) {
    const fs::path report = dir / "report.json";
    fs::remove(report);
    const std::string cmd = std::string(JL_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                            " --save-dir '" + dir.string() + "' --input '" + (dir / "taps.jsonl").string() +
                            "' --report '" + report.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    return Json::parse(in, nullptr, false);
}

bool Shows(const Json& report, const std::string& text) {
    for (const Json& t : report["texts"])
        if (t["text"] == text) return true;
    return false;
}

bool Open(const Json& report, const std::string& window) {
    for (const Json& w : report["windows_open"])
        if (w == window) return true;
    return false;
}

TEST(LoadingTaps, TapsWhileLoadingStayThereAndEveryLaterTapCounts) {
    const PlateAndMachine p = ProbePlateAndMachine();
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-loading-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("IsTutorialFinished", true); // past the first run, whose taps the tutorial leads
    SaveStore::Close();
    {
        std::ofstream out(dir / "taps.jsonl");
        Tap(out, 0.1, 0.2, p.plate); // while loading: a quick tap...
        Tap(out, 0.3, 0.5, p.plate); // ...and one made as the window and the dimmer fade out
        // Both have faded out (the publisher is ready at 0.3 s, the dimmer fades for 0.2 s): this tap
        // buys the line. The window, invisible from about 0.41 s, took it until its 0.3 s close had run out.
        Tap(out, 0.55, 0.6, p.plate);
        Tap(out, 1.6, 1.7, p.machine); // selects the tubes machine
    }
    const Json loading = RunGame(dir, 0.25);
    ASSERT_TRUE(Open(loading, "LoadingWindow")) << loading["windows_open"];
    const Json faded = RunGame(dir, 0.52);
    EXPECT_EQ(faded["lines_bought"], Json::array()) << "a tap made while loading went through";
    const Json bought = RunGame(dir, 0.62);
    EXPECT_EQ(bought["lines_bought"], Json::array({0})) << "the first tap after the fade was lost";
    const Json r = RunGame(dir, 3);
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    EXPECT_TRUE(Shows(r, "Sale price")) << "the first tap on the tubes machine did not select it";
    fs::remove_all(dir);
}

} // namespace
