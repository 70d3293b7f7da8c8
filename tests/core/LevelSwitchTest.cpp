// Levels after the first, in the game's own scene (data/level.json and its templates): the spawn
// order, the switch through the completed window and the level map, what the switch commits, and
// restarts in and between levels.
#include "LevelControllerFixture.h"

#include "core/LevelsGenerator.h"
#include "economy/MoneyVault.h"
#include "platform/core/Random.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/save/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Presets.h"
#include "sell/SellArea.h"
#include "tube/TubesMachine.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/MapView.h"
#include "ui/windows/CompletedWindow.h"
#include "ui/windows/FakeLeaderboard.h"
#include "ui/windows/HUD.h"
#include "ui/windows/MainMenu.h"

#include <algorithm>
#include <set>

#include <sqlite3.h>

namespace {

using leveltest::BoxCenter;
namespace fs = std::filesystem;

class LevelSwitchTest : public leveltest::LevelControllerTest {
protected:
    void SetUp() override {
        LevelControllerTest::SetUp();
        PrefsStore::Open(dir / "prefs.db");
        PublisherSdk::Open(dir / "analytics.jsonl");
    }
    void TearDown() override {
        PublisherSdk::Close();
        PrefsStore::Close();
        LevelControllerTest::TearDown();
    }
    void PressUi(const HyperCasualButton& b, bool release = true) {
        Canvas::ForceUpdateCanvases();
        glm::vec2 c[4];
        b.baseRect->GetScreenCorners(c);
        const glm::vec2 p = (c[0] + c[2]) * 0.5f;
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frames(1);
        if (!release) return;
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frames(1);
    }
    // The bundled first level as --preset maxed writes it, with line 4's sell area one step short.
    void BuildOneStepShort() {
        SceneData data;
        std::string error;
        ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
        ASSERT_TRUE(WritePreset("maxed", data, error)) << error;
        const int last = static_cast<int>(data.lines[4].sellArea.upgrades.size()) - 1;
        SaveStore::Save("SA_4_2", int32_t{last - 1});
        SaveStore::Save("OfflineSaw_0", SaveIntList{4, 5, 1000, 300}); // line 0's saw, measured
        Build();
        ASSERT_FALSE(controller->IsLevelComplete());
        controller->SelectLine(4); // a line checks for its full upgrade while on screen
        Frames(60);
    }
    // One whole upgrade step of the station (as many paid presses as it takes).
    void StepUp(ProductionSegment* s) {
        Gold().Amount = 1'000'000'000'000ull;
        const int index = s->currentUpgradeIndex;
        while (s->currentUpgradeIndex == index && !s->IsFullyUpgraded())
            s->TryToUpgrade();
    }
    std::vector<std::string> Journal() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    static std::string ItemText(const MapLevelItem* item) { return item ? item->Text() : "none"; }
};

// The whole way a player goes: the last line's reward, the map with level 2 current, tap to play.
TEST_F(LevelSwitchTest, TheLastRewardLeadsThroughTheMapToAFreshNextLevelThatStartsWithIt) {
    BuildOneStepShort();
    StepUp(Line(4)->sellArea());
    ASSERT_TRUE(controller->IsLevelComplete());
    CompletedWindow* window = CompletedWindow::Instance;
    for (int i = 0; i < 600 && !window->IsOpen(); ++i)
        Frames(1);
    ASSERT_TRUE(window->IsOpen());
    Frames(static_cast<int>((window->FakeLeaderboard->data.rankCounterAnimationDuration + 2.f) * 60));
    Gold().Amount = 7; // what the player held is not what crosses
    PressUi(*window->nextButton);
    const uint64_t reward = CurrencyController::Instance->LevelReward;
    ASSERT_GT(reward, 0u);
    Frames(120);
    MainMenu* menu = MainMenu::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(menu->levelText->GetText(), "Level 2");
    EXPECT_EQ(ItemText(menu->MapView->CurrentLevelItem), "2");
    ASSERT_FALSE(menu->MapView->items.empty());
    EXPECT_EQ(ItemText(menu->MapView->items.front()), "1") << "the finished level before it";
    EXPECT_EQ(level->id, 0) << "the old level plays on behind the map";

    Ref<Level> old = level;
    PressUi(*menu->tapToPlayButton, /*release=*/false); // it plays on the press
    level = controller->currentLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->id, 1);
    EXPECT_EQ(controller->levelNumber, 2);
    EXPECT_EQ(level->ProductionLines.size(), 6u);
    EXPECT_TRUE(level->boughtProductionLines.empty()) << "fresh";
    EXPECT_EQ(Gold().Amount, std::max(reward, Line(0)->price));
    EXPECT_LE(Line(0)->price, Gold().Amount) << "the first line is affordable on arrival";
    EXPECT_TRUE(SaveStore::Load("OfflineSaw_0", SaveIntList{}).empty())
        << "the old line 0's saw sample would price the new line 0's time away";
    Frames(30);
    EXPECT_FALSE(old.Get()) << "the old level's objects are gone";
    EXPECT_EQ(scene->FindObjectsOfType<Level>(true).size(), 1u);
    EXPECT_TRUE(HUD::Instance->IsOpen());
    EXPECT_FALSE(menu->IsOpen());
}

// Through the real scene, with the seed fixed: the starting levels in order, then the random ones,
// the first cycle holding each random level once, and never the same one twice in a row.
TEST_F(LevelSwitchTest, LevelsComeStartingInOrderThenRandomWithoutARepeat) {
    Build();
    Random::Seed(1);
    std::vector<int> ids{level->id};
    std::vector<int> bases{controller->levelEventBase};
    for (int i = 0; i < 12; ++i) {
        controller->StartNextLevel();
        Frames(1);
        ids.push_back(controller->currentLevel->id);
        bases.push_back(controller->levelEventBase);
        EXPECT_EQ(controller->levelNumber, i + 2);
        EXPECT_EQ(scene->FindObjectsOfType<Level>(true).size(), 1u);
    }
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::set<int>{ids[3], ids[4]}), (std::set<int>{100, 101})) << "the first random cycle";
    for (size_t i = 3; i < ids.size(); ++i) {
        EXPECT_TRUE(ids[i] == 100 || ids[i] == 101) << i;
        EXPECT_NE(ids[i], ids[i - 1]) << "at " << i;
    }
    // The level events run on: each level starts after the lines of those before it.
    EXPECT_EQ(std::vector<int>(bases.begin(), bases.begin() + 4), (std::vector<int>{0, 5, 11, 15}));
}

// The switch is one commit: the old level's keys go as the new number is stored. Mid-level 2 the
// save holds level 2, and a restart restores it with its running level events.
TEST_F(LevelSwitchTest, ASaveInTheMiddleOfLevelTwoRestoresLevelTwo) {
    Build();
    Tap(BoxCenter(Line(0)->placeholder.container));
    StepUp(Line(0)->tubesMachine());
    scene->NotifyFocusLost();
    ASSERT_EQ(SaveStore::Load("TM_0_0", int32_t{-1}), 1);

    controller->StartNextLevel();
    for (const char* key : {"PL_0", "TM_0_0", "TM_0_0_Pins", "CR_0_1", "SA_0_2"})
        EXPECT_EQ(SaveStore::Load(key, int32_t{-1}), -1) << key << " went with the old level";
    EXPECT_EQ(SaveStore::Load(LevelsGenerator::SaveKey, int32_t{-1}), 1);
    EXPECT_EQ(SaveStore::Load(LevelController::LevelNumberKey, int32_t{-1}), 2);
    EXPECT_EQ(SaveStore::Load(LevelController::EventBaseKey, int32_t{-1}), 5);
    level = controller->currentLevel;
    Frames(60);
    Gold().Amount = 1'000'000;
    Tap(BoxCenter(Line(0)->placeholder.container));
    ASSERT_TRUE(Line(0)->IsBought);
    StepUp(Line(0)->container());
    scene->NotifyFocusLost();

    Build();
    EXPECT_EQ(level->id, 1);
    EXPECT_EQ(controller->levelNumber, 2);
    EXPECT_EQ(level->boughtProductionLines, (std::vector<int32_t>{0}));
    EXPECT_EQ(Line(0)->container()->currentUpgradeIndex, 1);
    EXPECT_EQ(Line(0)->tubesMachine()->currentUpgradeIndex, 0) << "level 1's tubes step stayed behind";
    const std::vector<std::string> journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(journal.back().find("\"level\":6"), std::string::npos) << journal.back();
}

// Level::SaveKeys names every key a played level's lines write: the maxed level saved again holds
// no station or line key outside it, so the switch leaves none behind.
TEST_F(LevelSwitchTest, TheLevelsSaveKeysCoverEveryKeyItsLinesWrite) {
    BuildOneStepShort();
    Frames(120); // pieces move, the baker bakes, workers carry
    scene->NotifyFocusLost();
    const std::vector<std::string> keys = level->SaveKeys();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM entries", -1, &rows, nullptr), SQLITE_OK);
    int checked = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const bool levelKey = key.starts_with("PL_") || key.starts_with("TM_") || key.starts_with("CR_") ||
                              key.starts_with("SA_");
        if (!levelKey) continue;
        ++checked;
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
            << key << " is not among the level's keys";
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_GT(checked, 30);
}

// A level that loads complete (stopped on the map) offers the next one on the map once the game is
// ready; the maxed preset stays in its level.
TEST_F(LevelSwitchTest, ALevelLoadedCompleteOpensTheMapUnlessItIsToStay) {
    SceneData data;
    std::string error;
    ASSERT_TRUE(LoadSceneData(fs::path(JL_SOURCE_DIR) / "data" / "level.json", data, error)) << error;
    ASSERT_TRUE(WritePreset("maxed", data, error)) << error;
    SaveStore::Save(LevelController::LevelNumberKey, int32_t{9});
    Build();
    ASSERT_TRUE(controller->IsLevelComplete());
    ASSERT_TRUE(MainMenu::Instance->IsOpen());
    EXPECT_EQ(ItemText(MainMenu::Instance->MapView->CurrentLevelItem), "10");
    EXPECT_EQ(ItemText(MainMenu::Instance->MapView->items.front()), "6") << "four finished levels before";
    EXPECT_FALSE(HUD::Instance->IsOpen());

    Build({}, [](LevelController& c) { c.moveOnFromCompleteLevel = false; });
    EXPECT_FALSE(MainMenu::Instance->IsOpen());
    EXPECT_TRUE(HUD::Instance->IsOpen());
}

} // namespace
