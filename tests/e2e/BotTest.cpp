// The real binary, headless, on data/level.json: the bot plays a new save for a quarter of an hour
// (tutorial, sales, line 1), a later run on the same save directory starts where it ended, and the
// same seed with the same bot or input script gives the same report apart from the timings.
#include "Play.h"
#include "app/Report.h"
#include "platform/save/SaveStore.h"
#include "scene/SceneData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class BotRun : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshTestDirectory(); }
    void TearDown() override {
        if (!getenv("JL_KEEP")) fs::remove_all(dir);
    }

    // Runs the game on `saveDir` with `args`; the report, or null when the run failed.
    Json Run(const fs::path& saveDir, const std::string& args) { return play::RunGame(dir, args, saveDir); }
    std::string Log() const { return play::ReadFile(dir / "log.txt"); }

    fs::path dir;
};

// What a save holds, as the report shows it. A loaded container's auto baker starts a bake in the
// first frame, so the pieces and the sellables are compared as the jelly they hold together.
Json SavedState(const Json& r, const SceneData& data) {
    Json s = {{"gold", r["gold"]},
              {"gems", r["gems"]},
              {"vault_coins", r["vault_coins"]},
              {"lines_bought", r["lines_bought"]},
              {"selected_line", r["selected_line"]},
              {"tutorial_finished", r["tutorial_finished"]}};
    for (size_t i = 0; i < r["lines"].size() && i < data.lines.size(); ++i) {
        const Json& line = r["lines"][i];
        s["lines"].push_back(
            {{"bought", line["bought"]},
             {"stations", line["stations"]},
             {"jelly", line["container_pieces"].get<int>() + data.lines[i].container.piecesPerSellable *
                                                                 line["container_sellables"].get<int>()}});
    }
    return s;
}

TEST_F(BotRun, PlaysANewSaveForFifteenMinutesAndTheNextRunStartsWhereItEnded) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    ASSERT_GE(data.lines.size(), 2u);
    ASSERT_GT(data.lines[1].price, 0u) << "buying line 1 spends gold";

    const fs::path save = dir / "save";
    const Json r = Run(save, "--bot --seed 1 --seconds 900");
    ASSERT_TRUE(r.is_object()) << Log();
    EXPECT_EQ(r["tutorial_finished"], true) << "at step " << r["tutorial_step"];
    ASSERT_GE(r["lines"].size(), 2u);
    EXPECT_EQ(r["lines"][1]["bought"], true) << r["lines_bought"];
    EXPECT_GT(r["products_sold"].get<int64_t>(), 0);
    uint64_t earned = 0;
    for (const Json& line : r["lines"])
        earned += line["gold_earned"].get<uint64_t>();
    EXPECT_GT(earned, data.lines[1].price) << "gold was earned";
    EXPECT_GT(r["lines"][0]["stations"]["tubes"]["upgrade_index"].get<int>(), 0) << "an upgrade was bought";
    EXPECT_GT(r["bot_actions"].get<int64_t>(), 450)
        << "an active player: an action every two seconds or more";
    EXPECT_LT(r["bot_actions"].get<int64_t>(), 900 * 4) << "at a human pace";
    EXPECT_EQ(Log().find("[error]"), std::string::npos) << Log();

    // A frame later, without the bot, the same save shows the same state.
    const Json again = Run(save, "--frames 1");
    ASSERT_TRUE(again.is_object()) << Log();
    EXPECT_EQ(again["tutorial_step"], 0) << "the finished tutorial does not run again";
    const Json before = SavedState(r, data), after = SavedState(again, data);
    EXPECT_EQ(before, after) << Json::diff(before, after).dump();
}

// A random tapper: its taps land anywhere, so they buy lines and upgrades, select and bake.
void WriteTaps(const fs::path& file, double seconds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(40, 1040), y(80, 1840);
    std::ofstream out(file);
    for (double t = 0.3; t < seconds; t += 0.25) {
        const float px = x(rng), py = y(rng);
        out << Json{{"t", t}, {"type", "down"}, {"x", px}, {"y", py}}.dump() << "\n";
        out << Json{{"t", t + 0.05}, {"type", "move"}, {"x", px + 120}, {"y", py}}.dump() << "\n";
        out << Json{{"t", t + 0.1}, {"type", "up"}, {"x", px + 120}, {"y", py}}.dump() << "\n";
    }
}

Json WithoutTimings(Json r) {
    for (const char* key : TimingKeys)
        r.erase(key);
    return r;
}

TEST_F(BotRun, TheSameSeedAndInputGiveTheSameReport) {
    WriteTaps(dir / "taps.jsonl", 120);
    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"bot", "--bot --seed 5 --seconds 300"},
        {"input script", "--seed 5 --seconds 120 --input '" + (dir / "taps.jsonl").string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json first = Run(dir / (std::string(c.name) + "-1"), c.args);
        const Json second = Run(dir / (std::string(c.name) + "-2"), c.args);
        ASSERT_TRUE(first.is_object() && second.is_object()) << Log();
        EXPECT_GT(first["lines"][0]["pieces_spawned"].get<int64_t>(), 0) << "a run that plays";
        const Json a = WithoutTimings(first), b = WithoutTimings(second);
        EXPECT_EQ(a.dump(2), b.dump(2)) << Json::diff(a, b).dump();
    }
}

} // namespace

namespace {

// From the first level one step short of complete, with gold to spare: the bot buys the last step,
// claims the reward, taps to play on the level map and buys the second level's first line; the next
// run starts in the second level, where the first one ended.
TEST_F(BotRun, PlaysOnIntoTheSecondLevelAndBuysALineThere) {
    const fs::path save = dir / "save";
    ASSERT_TRUE(Run(save, "--preset maxed --frames 1").is_object());
    ASSERT_TRUE(SaveStore::Open(save / "save.db"));
    SaveStore::Save("SA_4_2", SaveStore::Load("SA_4_2", int32_t{0}) - 1);
    SaveStore::Save("GoldAmount", uint64_t{100'000'000});
    SaveStore::Save("prodLine", int32_t{4});
    SaveStore::Close();

    const Json r = Run(save, "--bot --dt 0.02 --seconds 60");
    ASSERT_TRUE(r.is_object()) << Log();
    EXPECT_EQ(r["level_number"], 2);
    EXPECT_EQ(r["level_id"], 1);
    EXPECT_EQ(r["lines"].size(), 6u) << "the second level's six lines";
    ASSERT_FALSE(r["lines_bought"].empty()) << Log();
    EXPECT_EQ(r["lines_bought"][0], 0);
    EXPECT_LT(r["gold"].get<uint64_t>(), 100'000'000u) << "only the reward crossed";
    std::ifstream in(save / "analytics.jsonl");
    std::string journal((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(journal.find("{\"event\":\"level_completed\",\"level\":5"), std::string::npos) << journal;
    EXPECT_NE(journal.find("{\"event\":\"level_started\",\"level\":6"), std::string::npos) << journal;

    const Json again = Run(save, "--frames 2");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["level_number"], 2);
    EXPECT_EQ(again["level_id"], 1);
    EXPECT_EQ(again["lines_bought"], r["lines_bought"]);
}

} // namespace
