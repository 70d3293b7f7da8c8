// The real binary, headless, with scripted taps: a new player buys the free first line, and with
// gold and the second line selected in the save, buys that one too; a later run finds both. The
// run's timeline follows the purchase second by second.
#include "ScreenProbe.h"
#include "TestState.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/ProductionLine.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/save/SaveDirectory.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Where line `index`'s placeholder is on the headless screen while that line is selected, found by
// building the same scene in this process (with no save store open: a new player).
glm::vec2 PlaceholderOnScreen(int index) {
    ScreenProbe probe;
    probe.Frames(1);
    LevelController::Instance->SelectLine(index);
    probe.Frames(60);
    return play::BoxOnScreen(
        LevelController::Instance->currentLevel->GetProductionLine(index)->placeholder.container);
}

// A tap late enough for any camera blend to be over.
void WriteTap(const fs::path& file, glm::vec2 p) {
    play::Script(file).Tap(0.8, p);
}

Json RunGame(const fs::path& dir, const fs::path& input = {}, const std::string& extra = "--frames 90") {
    return play::RunGame(dir, input.empty() ? extra : extra + " --input '" + input.string() + "'");
}

TEST(BuyLines, TapsBuyTheSelectedLinesPlaceholderAndTheNextRunFindsThem) {
    Log::SetQuiet(true);
    const fs::path dir = FreshTestDirectory();
    // A player past the first-run tutorial (which has a test of its own), with the first line not yet
    // bought, taps its placeholder: it is free.
    play::SavePastTheTutorial(dir);
    WriteTap(dir / "first.jsonl", PlaceholderOnScreen(0));
    Json r = RunGame(dir, dir / "first.jsonl");
    EXPECT_EQ(r["lines_bought"], Json::array({0}));
    EXPECT_EQ(r["selected_line"], 0);
    EXPECT_EQ(r["gold"], 50);
    EXPECT_EQ(r["tutorial_finished"], true);
    EXPECT_NE(play::ReadFile(dir / "log.txt").find("OnLevelStart: 1"), std::string::npos);

    // Gold for the second line and 500 more, and the second line selected, as a longer session would
    // leave them.
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    const uint64_t left = 500, price = data.lines[1].price;
    ASSERT_TRUE(SaveStore::Open(SaveDirectory::SaveFile(dir)));
    SaveStore::Save("GoldAmount", price + left);
    SaveStore::Save("prodLine", int32_t{1});
    SaveStore::Close();

    WriteTap(dir / "second.jsonl", PlaceholderOnScreen(1));
    r = RunGame(dir, dir / "second.jsonl");
    EXPECT_EQ(r["lines_bought"], Json::array({0, 1}));
    EXPECT_EQ(r["selected_line"], 1);
    EXPECT_EQ(r["gold"], left);
    EXPECT_NE(play::ReadFile(dir / "log.txt").find("OnLevelStart: 2"), std::string::npos);

    // No input: the bought lines and the selection come back from the save.
    r = RunGame(dir);
    EXPECT_EQ(r["lines_bought"], Json::array({0, 1}));
    EXPECT_EQ(r["selected_line"], 1);
    EXPECT_EQ(r["gold"], left);
    ASSERT_EQ(r["lines"].size(), data.lines.size());
    for (size_t i = 0; i < data.lines.size(); ++i)
        EXPECT_EQ(r["lines"][i]["bought"], i < 2) << "line " << i;
    fs::remove_all(dir);
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& file, bool& whole) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    whole = !text.empty() && text.back() == '\n';
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');)
            row.push_back(f);
    }
    return rows;
}

// A new player past the tutorial buys the first line at 0.8 s: the timeline has a row for every
// second with the state of that moment, and its last row agrees with the report.
TEST(Timeline, OneRowASecondFollowsTheBoughtLine) {
    Log::SetQuiet(true);
    const fs::path dir = FreshTestDirectory();
    play::SavePastTheTutorial(dir);
    WriteTap(dir / "buy.jsonl", PlaceholderOnScreen(0));
    const Json r =
        RunGame(dir, dir / "buy.jsonl", "--seconds 3 --timeline '" + (dir / "t.csv").string() + "'");
    bool whole = false;
    const auto rows = ReadCsv(dir / "t.csv", whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(rows.size(), 5u) << "the header and seconds 0 to 3";
    const size_t lines = r["lines"].size();
    ASSERT_EQ(lines, 5u);
    // Line columns for the longest level (six lines), then the level's number and id, then the gold
    // paid for time away.
    ASSERT_EQ(rows[0].size(), 4 + 5 * 6 + 3);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 9),
              (std::vector<std::string>{"time", "gold", "gems", "vault_coins", "line0_bought", "line0_tubes",
                                        "line0_container", "line0_sell", "line0_sold"}));
    EXPECT_EQ(rows[0][4 + 5 * 6 - 1], "line5_sold");
    EXPECT_EQ(std::vector<std::string>(rows[0].end() - 3, rows[0].end()),
              (std::vector<std::string>{"level", "level_id", "offline_gold"}));
    for (size_t s = 1; s < rows.size(); ++s) {
        SCOPED_TRACE("second " + std::to_string(s - 1));
        const std::vector<std::string>& row = rows[s];
        ASSERT_EQ(row.size(), rows[0].size());
        EXPECT_EQ(row[0], std::to_string(s - 1));
        EXPECT_EQ(row[1], "50"); // the first line is free
        EXPECT_EQ(row[4], s == 1 ? "0" : "1") << "bought at 0.8 s";
        for (size_t line = 1; line < 6; ++line)
            EXPECT_EQ(row[4 + 5 * line], "0");
        EXPECT_EQ(row[row.size() - 3], "1") << "the first level";
        EXPECT_EQ(row[row.size() - 2], "0") << "data/level.json's own id";
        EXPECT_EQ(row.back(), "0") << "nothing paid for time away";
    }
    const std::vector<std::string>& last = rows.back();
    EXPECT_EQ(last[1], std::to_string(r["gold"].get<uint64_t>()));
    EXPECT_EQ(last[3], std::to_string(r["vault_coins"].get<int64_t>()));
    for (size_t line = 0; line < lines; ++line) {
        const Json& l = r["lines"][line];
        EXPECT_EQ(last[4 + 5 * line], l["bought"].get<bool>() ? "1" : "0");
        EXPECT_EQ(last[5 + 5 * line], std::to_string(l["stations"]["tubes"]["upgrade_index"].get<int>()));
        EXPECT_EQ(last[6 + 5 * line], std::to_string(l["stations"]["container"]["upgrade_index"].get<int>()));
        EXPECT_EQ(last[7 + 5 * line], std::to_string(l["stations"]["sell"]["upgrade_index"].get<int>()));
        EXPECT_EQ(last[8 + 5 * line], std::to_string(l["products_sold"].get<int64_t>()));
    }
    fs::remove_all(dir);
}

// A long run's stats: one row a simulated minute, and the last agrees with the report's body counts.
TEST(Stats, OneRowAMinuteWithFramesBodiesAndMemory) {
    Log::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("jl-e2e-stats-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Json r =
        RunGame(dir, {}, "--preset maxed --seconds 120 --stats '" + (dir / "s.csv").string() + "'");
    bool whole = false;
    const auto rows = ReadCsv(dir / "s.csv", whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"time", "frames", "frame_ms", "bodies_awake",
                                                 "bodies_awake_max", "bodies_total", "rss_mb"}));
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size());
        EXPECT_EQ(rows[i][0], std::to_string(60 * i));
        EXPECT_EQ(rows[i][1], "3600");
        EXPECT_GT(std::stod(rows[i][2]), 0);
        EXPECT_LE(std::stod(rows[i][3]), std::stod(rows[i][4]));
        EXPECT_GT(std::stod(rows[i][6]), 1);
    }
    EXPECT_GT(r["bodies_total"].get<int>(), 0) << "the line in view lays its pile out with bodies";
    EXPECT_EQ(rows.back()[5], std::to_string(r["bodies_total"].get<int>()));
    EXPECT_LE(r["bodies_awake"].get<int>(), r["bodies_total"].get<int>());
    fs::remove_all(dir);
}

// Killed in the middle of a long run, the timeline still holds only whole rows.
TEST(Timeline, AKilledRunLeavesWholeRows) {
    const fs::path dir = FreshTestDirectory();
    const std::string cmd = "timeout -s KILL 1 " + std::string(JL_BINARY) +
                            " --headless --seconds 100000 --save-dir '" + dir.string() + "' --timeline '" +
                            (dir / "t.csv").string() + "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0) << "killed";
    bool whole = false;
    const auto rows = ReadCsv(dir / "t.csv", whole);
    EXPECT_TRUE(whole);
    ASSERT_GT(rows.size(), 2u);
    for (size_t s = 1; s < rows.size(); ++s) {
        ASSERT_EQ(rows[s].size(), rows[0].size()) << "row " << s;
        EXPECT_EQ(rows[s][0], std::to_string(s - 1));
    }
    fs::remove_all(dir);
}

} // namespace
