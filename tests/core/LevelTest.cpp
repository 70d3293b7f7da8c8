/*
 * These tests check how a level keeps its list of bought lines: buying appends to it, saving
 * writes it, and loading turns it back into bought lines and visible placeholders. Each test
 * builds a small level, optionally seeds the store, and calls Load itself. The list holds line
 * indices in buying order, without repeats, and the damaged saves show that loading restores those
 * rules.
 */
#include "LineFixture.h"

using namespace linetest;

namespace {

const std::vector<Step> Steps = {{{0, 0}, 1}, {{10, 10}, 3}};

class LevelTest : public LineTest {
protected:
    // The id 7 is part of the save key, which is why the tests read and write PL_7.
    Level* MakeLevelWithLines(int count) {
        Level* level = MakeLevel(7);
        for (int i = 0; i < count; ++i)
            AddLine(level, 0, Steps);
        Frames(1);
        return level;
    }
};

TEST_F(LevelTest, WithoutASaveEveryLineShowsItsPlaceholder) {
    Level* level = MakeLevelWithLines(3);
    // Hidden first, so the test shows that Load makes the line visible again and does not just
    // leave it so.
    level->ProductionLines[2]->Hide();
    level->Load();
    for (ProductionLine* line : level->ProductionLines) {
        EXPECT_TRUE(line->gameObject()->ActiveSelf());
        EXPECT_FALSE(line->IsBought);
        EXPECT_FALSE(line->IsActive());
        EXPECT_TRUE(line->placeholder.container->ActiveSelf());
        EXPECT_FALSE(line->main.container->ActiveSelf());
    }
    EXPECT_TRUE(level->boughtProductionLines.empty());
}

TEST_F(LevelTest, LinesBoughtOutOfOrderAreRestoredInBuyingOrder) {
    Level* level = MakeLevelWithLines(3);
    level->Load();
    gold->Amount = 100;
    ASSERT_TRUE(level->ProductionLines[2]->TryToBuy());
    ASSERT_TRUE(level->ProductionLines[0]->TryToBuy());
    // Different stations get different numbers of upgrades, so progress restored to the wrong line
    // or station would show up in the checks.
    level->ProductionLines[2]->sellArea()->TryToUpgrade();
    level->ProductionLines[0]->tubesMachine()->TryToUpgrade();
    level->ProductionLines[0]->tubesMachine()->TryToUpgrade();
    level->Save();
    EXPECT_EQ(SaveStore::Load("PL_7", std::vector<int32_t>{}), (std::vector<int32_t>{2, 0}));

    // A fresh scene leaves the store as the only source of the restored state.
    NewScene();
    level = MakeLevelWithLines(3);
    level->Load();
    EXPECT_EQ(level->boughtProductionLines, (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(level->ProductionLines[0]->IsBought);
    EXPECT_FALSE(level->ProductionLines[1]->IsBought);
    EXPECT_TRUE(level->ProductionLines[2]->IsBought);
    EXPECT_EQ(level->ProductionLines[2]->sellArea()->CurrentUpgrade()->CurrentProgress(), 1);
    EXPECT_EQ(level->ProductionLines[0]->tubesMachine()->CurrentUpgrade()->CurrentProgress(), 2);
    EXPECT_EQ(level->ProductionLines[0]->sellArea()->CurrentUpgrade()->CurrentProgress(), 0);
}

TEST_F(LevelTest, BuyingTwiceKeepsOneEntryAndShowsTheNextLine) {
    Level* level = MakeLevelWithLines(2);
    ProductionLine* next = level->ProductionLines[1];
    next->Hide();
    level->BuyLine(level->ProductionLines[0]);
    level->BuyLine(level->ProductionLines[0]);
    EXPECT_EQ(level->boughtProductionLines, std::vector<int32_t>{0});
    EXPECT_TRUE(next->gameObject()->ActiveSelf());
    EXPECT_TRUE(level->IsProductionLineBought(level->ProductionLines[0]));
    EXPECT_FALSE(level->IsProductionLineBought(next));
    level->BuyLine(next); // the last line: nothing after it to show
    EXPECT_EQ(level->boughtProductionLines, (std::vector<int32_t>{0, 1}));
}

TEST_F(LevelTest, LookupsOutsideTheLinesGiveNothing) {
    Level* level = MakeLevelWithLines(2);
    EXPECT_EQ(level->GetProductionLine(-1), nullptr);
    EXPECT_EQ(level->GetProductionLine(2), nullptr);
    EXPECT_EQ(level->GetProductionLine(1), level->ProductionLines[1]);
    EXPECT_EQ(level->GetProductionLineIndex(level->ProductionLines[1]), 1);
    // A failed index lookup gives an empty optional, while a failed line lookup gives a null
    // pointer.
    EXPECT_EQ(level->GetProductionLineIndex(nullptr), std::nullopt);
    EXPECT_EQ(level->ProductionLines[1]->Index(), 1);
}

TEST_F(LevelTest, SavedIdsThatNameNoLineOrRepeatAreDropped) {
    // With two lines, the first 1 is kept, 5 and -2 name no line, and the second 1 is a repeat,
    // which leaves just 1.
    SaveStore::Save("PL_7", std::vector<int32_t>{1, 5, 1, -2});
    Level* level = MakeLevelWithLines(2);
    level->Load();
    EXPECT_EQ(level->boughtProductionLines, std::vector<int32_t>{1});
    EXPECT_TRUE(level->ProductionLines[1]->IsBought);
}

TEST_F(LevelTest, AHugeBrokenLineListGivesOneWarningWithItsCount) {
    std::vector<int32_t> saved(200000, 0);
    for (size_t i = 0; i < saved.size(); i += 2)
        saved[i] = static_cast<int32_t>(i); // every other entry names no line; the rest repeat line 0
    // Position 0 holds a valid 0 and is the one entry kept. The other 99999 even positions hold 2
    // to 199998, beyond the two lines, and the 100000 odd ones repeat 0, so 199999 are ignored.
    SaveStore::Save("PL_7", saved);
    Level* level = MakeLevelWithLines(2);
    // Cleared after the level is built, so that only warnings from Load are counted.
    Log::ClearCapture();
    level->Load();
    EXPECT_EQ(level->boughtProductionLines, std::vector<int32_t>{0});
    std::vector<std::string> warnings;
    for (const LogLine& l : Log::Lines())
        if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(
                  "PL_7: ignoring 199999 of 200000 saved lines (99999 naming no line, 100000 repeated)"),
              std::string::npos)
        << warnings[0];
}

} // namespace
