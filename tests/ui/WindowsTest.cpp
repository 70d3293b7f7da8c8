// The game's windows in its own scene (data/level.json): the publisher bridge with the loading
// window, the completed window with its needle and leaderboard, and the settings window.
#include "../core/LevelControllerFixture.h"

#include "effects/Fireworks.h"
#include "effects/ParticlesController.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "platform/core/Random.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/save/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sell/SellArea.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/SettingsCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/CompletedWindow.h"
#include "ui/windows/FakeLeaderboard.h"
#include "ui/windows/HUD.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/SettingsWindow.h"
#include "ui/windows/TapOnTimeView.h"
#include "ui/windows/TutorialPopupWindow.h"
#include "ui/windows/WindowsReport.h"

#include <algorithm>

namespace {

using leveltest::Json;

// Each test calls Build() itself instead of leaving it to SetUp, so it can first set the
// publisher's delay or open the journal, and can call Build() again to play a restart on the same
// save directory.
class WindowsTest : public leveltest::LevelControllerTest {
protected:
    void SetUp() override {
        LevelControllerTest::SetUp();
        PrefsStore::Open(dir / "prefs.db");
    }
    // Closes in the reverse order of SetUp, the base fixture last. The publisher is closed here
    // even for tests that never opened a journal, so a test that stops at a failed ASSERT leaves
    // none open for the next one.
    void TearDown() override {
        PublisherSdk::Close();
        PrefsStore::Close();
        LevelControllerTest::TearDown();
    }
    void TapUi(const RectTransform& rt) { Tap(play::Centre(rt)); }
    void TapUi(const HyperCasualButton& b) { Tap(play::Centre(b)); }
    // Every station of line 0 to its last step; the last one completes the level.
    void UpgradeLineFully() {
        // The gold is set before the loop because the loop ends only at a station's last step: an
        // upgrade refused for want of gold would be tried again for ever.
        Gold().Amount = 1'000'000'000'000ull;
        ProductionLine* line = Line(0);
        // The casts give the three pointers one type, which the braced list of a range-for needs.
        // The sell area comes last, so its final step is the one that completes the level.
        for (ProductionSegment* s : {static_cast<ProductionSegment*>(line->tubesMachine()),
                                     static_cast<ProductionSegment*>(line->container()),
                                     static_cast<ProductionSegment*>(line->sellArea())})
            while (!s->IsFullyUpgraded())
                s->TryToUpgrade();
    }
    static Json Report() {
        Json r = Json::object();
        AddWindowsReport(r);
        return r;
    }
    // Reads the file itself, not the publisher's memory, so it shows what has really reached the
    // disk. A missing file gives an empty list, and a last line without its newline still counts
    // as a line.
    std::vector<std::string> JournalLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
};

// ---- publisher bridge and loading window ----

TEST_F(WindowsTest, TheHudOpensOnlyOnceThePublisherIsReady) {
    // Set before Build(), so the publisher stays unready from the scene's first frame. The 120
    // frames below are 2 s, twice the delay used in the second half of the test.
    PublisherSdk::readyDelay = -1; // never ready
    Build();
    Frames(120);
    EXPECT_FALSE(HUD::Instance->IsOpen());
    EXPECT_TRUE(LoadingWindow::Instance->IsOpen());
    EXPECT_TRUE(UI::Instance->IsDimmed());

    PublisherSdk::readyDelay = 1;
    Build(); // 40 frames: 0.67 s
    EXPECT_FALSE(HUD::Instance->IsOpen());
    EXPECT_TRUE(LoadingWindow::Instance->IsOpen());
    // 40 frames from Build() and these 30 make 70, about 1.17 s, just past the delay of 1 s.
    Frames(30);
    EXPECT_TRUE(HUD::Instance->IsOpen());
    EXPECT_FALSE(LoadingWindow::Instance->IsOpen()); // opening the HUD closed it
}

TEST_F(WindowsTest, BuyingAndFullyUpgradingLineZeroReachTheJournalAsLevelOne) {
    // The journal opens before the scene is built, so nothing sent from the first frame on can be
    // missed.
    ASSERT_TRUE(PublisherSdk::Open(dir / "analytics.jsonl"));
    Build();
    ASSERT_TRUE(HUD::Instance->IsOpen());
    EXPECT_FALSE(LoadingWindow::Instance->IsOpen());
    Tap(leveltest::BoxCenter(Line(0)->placeholder.container));
    ASSERT_TRUE(Line(0)->IsBought);
    UpgradeLineFully();
    const auto& sent = PublisherSdk::Get().Sent();
    // Exactly two: the upgrades between the purchase and the last step send nothing. It is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].event, "level_started");
    EXPECT_EQ(sent[1].event, "level_completed");
    EXPECT_EQ(sent[0].level, 1);
    EXPECT_EQ(sent[1].level, 1);
    // The publisher is still open here, so an event has to be in the file as soon as it is sent,
    // not only after Close().
    const std::vector<std::string> lines = JournalLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0])["event"], "level_started");
    EXPECT_EQ(Json::parse(lines[1])["event"], "level_completed");
    EXPECT_EQ(Json::parse(lines[1])["level"], 1);
}

TEST_F(WindowsTest, ATornLastJournalLineIsCutOffWhenTheJournalOpens) {
    {
        // The inner scope closes the stream, which puts both pieces on disk before the publisher
        // opens the same file. The second record stops inside a word and has no newline.
        std::ofstream out(dir / "analytics.jsonl");
        out << "{\"event\":\"level_started\",\"level\":1,\"time\":0.8}\n{\"event\":\"level_comp";
    }
    ASSERT_TRUE(PublisherSdk::Open(dir / "analytics.jsonl"));
    PublisherSdk::Get().LevelStarted(2);
    PublisherSdk::Close();
    const std::vector<std::string> lines = JournalLines();
    // One whole old line and one new one. Had the torn piece stayed, the new record would have
    // been glued to its end and that line would not parse.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines)
        EXPECT_TRUE(Json::accept(l)) << l;
    EXPECT_EQ(Json::parse(lines[1])["level"], 2);
}

// ---- completed window ----

struct ZoneCase {
    // Becomes the end of the test's name through the lambda below, so it must be unique and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    float position;
    // The expected result, -1 when the position lies in no zone.
    int multiplier;
};

class NeedleZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(NeedleZones, TheFirstListedZoneHoldingTheNeedleCounts) {
    Log::SetQuiet(true);
    TapOnTimeView view;
    // The borders touch on purpose: 0.2 belongs to the first two zones and the earlier one wins,
    // giving 2 and not 3. Positions outside 0..1 are pulled to the nearest end, so 1.04 counts as
    // 1 and falls in the last zone.
    view.multipliers = {
        {{0, 0.2f}, 2}, {{0.2f, 0.4f}, 3}, {{0.4f, 0.6f}, 5}, {{0.7f, 1}, 2}}; // 0.6..0.7 a gap
    view.normalizedPosition = GetParam().position;
    EXPECT_EQ(view.GetCurrentMultiplier(), GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, NeedleZones,
    ::testing::Values(ZoneCase{"Start", 0, 2}, ZoneCase{"SharedBorderTakesTheFirst", 0.2f, 2},
                      ZoneCase{"Inside", 0.5f, 5}, ZoneCase{"OvershootClamped", 1.04f, 2},
                      ZoneCase{"UndershootClamped", -0.03f, 2}, ZoneCase{"GapIsAnError", 0.65f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsTest, ACompletedLevelOpensTheRewardAfterTheLeaderboardAndNextPaysTheRewardOnce) {
    Build();
    Tap(leveltest::BoxCenter(Line(0)->placeholder.container));
    CompletedWindow* w = CompletedWindow::Instance;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsOpen());
    const CurrencyController* cc = CurrencyController::Instance;
    EXPECT_EQ(cc->LevelReward, 0u);
    Tap(leveltest::BoxCenter(Line(0)->sellArea()->gameObject())); // upgrades on the station's panel
    // The station's panel has to be up before the upgrades, so that the completed window is tested
    // opening over it and not over the plain HUD.
    Frames(40);
    ASSERT_EQ(HUD::Instance->CurrentGroupIndex(), HUD::StationGroup);
    UpgradeLineFully();
    ASSERT_TRUE(Line(0)->IsFullyUpgraded());
    Frames(1);
    const Fireworks* fireworks = ParticlesController::Instance->Fireworks.Get();
    ASSERT_NE(fireworks, nullptr);
    EXPECT_TRUE(scene->Routines().IsRunning(fireworks->fireworksCor)) << "the completing upgrade's fireworks";
    // Starts at 1 for the frame already run above. The limit of 300 frames, 5 s, turns a window
    // that never opens into a failed ASSERT instead of an endless loop.
    int frames = 1;
    for (; frames < 300 && !w->IsOpen(); ++frames) {
        Frames(1);
        if (!w->IsOpen()) {
            EXPECT_EQ(cc->LevelReward, 0u) << "drawn only when it opens";
        }
    }
    ASSERT_TRUE(w->IsOpen());
    EXPECT_GT(frames, 30);
    EXPECT_FALSE(scene->Routines().IsRunning(fireworks->fireworksCor)) << "opens after the fireworks";
    EXPECT_FALSE(HUD::Instance->IsOpen());
    EXPECT_EQ(Report()["windows_open"], Json::array({w->gameObject()->Name()}));
    EXPECT_GE(cc->LevelReward, 30u); // drawn for level 1 before opening: never 0
    EXPECT_GE(cc->AdRewardMultiplier, 2u);
    EXPECT_EQ(w->CurrentGroupIndex(), CompletedWindow::LeaderboardGroup);

    // Seconds turned into frames at 60 a second: a counter animation of 2 s would give (2 + 1.5 +
    // 0.5) * 60 = 240 frames.
    Frames(static_cast<int>((w->FakeLeaderboard->data.rankCounterAnimationDuration + 1.5f + 0.5f) * 60));
    EXPECT_EQ(w->CurrentGroupIndex(), CompletedWindow::RewardGroup);
    // The texts follow the zone under the needle, frame by frame.
    const int now = w->tapOnTimeView->GetCurrentMultiplier();
    EXPECT_EQ(w->multiRewardButton->Text->GetText(), std::string("Claim x") + std::to_string(now));
    EXPECT_EQ(w->rewardView->textField->GetText(), std::string("+") + std::to_string(cc->LevelReward * now));

    const uint64_t before = Gold().Amount;
    TapUi(*w->nextButton);
    // The next button pays the plain reward, whatever zone the needle is in.
    EXPECT_EQ(Gold().Amount, before + cc->LevelReward);
    EXPECT_FALSE(w->tapOnTimeView->IsActive);
    TapUi(*w->nextButton); // counting down: no second payment
    TapUi(*w->multiRewardButton);
    EXPECT_EQ(Gold().Amount, before + cc->LevelReward);
    Frames(20);
    EXPECT_TRUE(w->IsOpen()); // still counting down
    Frames(60);
    EXPECT_EQ(w->rewardView->textField->GetText(), "0");
    EXPECT_FALSE(w->IsOpen());
    EXPECT_TRUE(HUD::Instance->IsOpen()); // back to the game
}

// ---- leaderboard ----

TEST_F(WindowsTest, TheRankStartsRandomClimbsStopsAtOneAndSurvivesARestart) {
    Build();
    FakeLeaderboard* lb = CompletedWindow::Instance->FakeLeaderboard;
    const LeaderBoardData d = lb->data; // a copy: the second Build below replaces the board
    EXPECT_TRUE(Report()["leaderboard_rank"].is_null()) << "never shown";
    // With no rank stored, a starting rank is drawn from min up to but not including max and kept
    // in PreviousRank. The climb, drawn with both ends included, is then taken off it, since a
    // better rank is a smaller number.
    lb->Initialize(true);
    EXPECT_EQ(Report()["leaderboard_rank"], lb->CurrentRank());
    EXPECT_GE(lb->PreviousRank, d.minInitialRankPosition);
    EXPECT_LT(lb->PreviousRank, d.maxInitialRankPosition);
    const int climbed = lb->PreviousRank - lb->CurrentRank();
    EXPECT_GE(climbed, d.rankDecrement.x);
    EXPECT_LE(climbed, d.rankDecrement.y);
    // Away from the top the player sits in the third row, so the first row shows two ranks better:
    // at rank 50 it shows 48.
    EXPECT_EQ(lb->targetPlayerItem, lb->items[2]);
    EXPECT_EQ(lb->items[0]->RankCounter->GetCount(), lb->CurrentRank() - 2);

    const int stored = lb->CurrentRank();
    // Closing and reopening the store makes the rank come back from the file and not from memory.
    PrefsStore::Close();
    ASSERT_TRUE(PrefsStore::Open(dir / "prefs.db"));
    Build();
    lb = CompletedWindow::Instance->FakeLeaderboard;
    EXPECT_EQ(lb->CurrentRank(), stored);
    EXPECT_EQ(Report()["leaderboard_rank"], stored);

    struct Case {
        int from, toRank, playerRow;
    };
    // Near the top there are not two better ranks to show, so the rows stay at 1 to 4 and the
    // player's row moves up instead: rank 1 is row 0, rank 2 is row 1.
    for (const Case c : {Case{d.rankDecrement.x, 1, 0}, Case{d.rankDecrement.y + 2, 2, 1}}) {
        SCOPED_TRACE(c.from);
        // Equal ends leave the draw one possible value, so the climb is exact: from 7 to rank 2
        // takes a step of 5.
        lb->data.rankDecrement = {c.from - c.toRank, c.from - c.toRank};
        PrefsStore::SetInt(FakeLeaderboard::saveKey, c.from);
        lb->Initialize(true);
        EXPECT_EQ(lb->CurrentRank(), c.toRank);
        EXPECT_EQ(lb->targetPlayerItem, lb->items[static_cast<size_t>(c.playerRow)]);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(lb->items[i]->RankCounter->GetCount(), static_cast<int>(i) + 1);
    }
    lb->data.rankDecrement = {1, 1};
    PrefsStore::SetInt(FakeLeaderboard::saveKey, 1);
    lb->Initialize(true); // already at the top: stays there
    EXPECT_EQ(lb->CurrentRank(), 1);
}

TEST_F(WindowsTest, AStoredRankOutsideItsRangeIsHeldToItWithAWarningAndReadsDrawNoRandomNumbers) {
    Build();
    FakeLeaderboard* lb = CompletedWindow::Instance->FakeLeaderboard;
    lb->data.rankDecrement = {5, 5};
    struct Case {
        int stored, read;
        bool up;
        int after;
    };
    constexpr int Max = LeaderBoardData::MaxRank;
    // With the step fixed at 5, a stored 0 is read as 1 and moving down gives 6. INT32_MAX is read
    // as Max and stays there, while moving up from Max gives Max - 5.
    for (const Case c : {Case{INT32_MIN, 1, true, 1}, Case{0, 1, false, 6}, Case{INT32_MAX, Max, false, Max},
                         Case{Max, Max, true, Max - 5}}) {
        SCOPED_TRACE(c.stored);
        PrefsStore::SetInt(FakeLeaderboard::saveKey, c.stored);
        const int64_t warnings = Log::Count(LogLevel::Warning);
        // Notes the first number after this seed, then seeds again. If either read below drew a
        // number, the next draw would no longer match it.
        Random::Seed(3);
        const uint32_t next = Random::NextU32();
        Random::Seed(3);
        EXPECT_EQ(lb->CurrentRank(), c.read);
        EXPECT_EQ(lb->CurrentRank(), c.read);
        EXPECT_EQ(Random::NextU32(), next) << "a stored rank draws nothing";
        // Two reads but one warning at most: the second read of an out-of-range rank stays silent.
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + (c.read != c.stored ? 1 : 0));
        lb->Initialize(c.up);
        EXPECT_EQ(lb->CurrentRank(), c.after);
    }
}

TEST_F(WindowsTest, TheRankCounterShowsRoundedDownValuesAndReachesTheRankAtTheEnd) {
    Build();
    Counter* counter = CompletedWindow::Instance->FakeLeaderboard->frontPlayerItem->RankCounter;
    counter->SetCountQuiet(10);
    EXPECT_EQ(counter->label->GetText(), "10");
    counter->SetCount(20, 1);
    // Chosen to tell rounding down from rounding to nearest, which would already show 20 here.
    Frames(57); // 0.95 s: 19.5 shows as 19
    EXPECT_EQ(counter->label->GetText(), "19");
    Frames(6);
    EXPECT_EQ(counter->label->GetText(), "20");
    counter->SetCount(17, 1); // down: 19.x on the way shows 19, 18, ...
    // Halfway, 20 - 1.5 = 18.5, so rounding down shows 18 on the way down as well.
    Frames(30);
    EXPECT_EQ(counter->label->GetText(), "18");
}

// ---- settings ----

TEST_F(WindowsTest, EachToggleFlipsItsIconAtOnceAndSurvivesARestart) {
    // Pointers to members, not to objects, let one loop serve both toggles: each Build() brings a
    // new window, and the member is looked up on the current Instance at each use.
    struct Toggle {
        const char* name;
        SettingsCasualButton* SettingsWindow::*button;
        Sprite SettingsWindow::*on;
        Sprite SettingsWindow::*off;
        bool (*enabled)();
    };
    const Toggle toggles[] = {
        {"vibration", &SettingsWindow::vibroButton, &SettingsWindow::vibroOn, &SettingsWindow::vibroOff,
         [] { return VibrationController::Instance->IsOn(); }},
        {"sound", &SettingsWindow::soundsButton, &SettingsWindow::soundsOn, &SettingsWindow::soundsOff,
         [] { return SoundController::Instance->IsOn(); }},
    };
    const auto icon = [](const Toggle& t) {
        return (SettingsWindow::Instance->*t.button)->IconField->sprite;
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        Build();
        ASSERT_TRUE(HUD::Instance->IsOpen());
        SettingsWindow* s = SettingsWindow::Instance;
        TapUi(*HUD::Instance->settingsButton);
        ASSERT_TRUE(s->IsOpen());
        EXPECT_FALSE(HUD::Instance->IsOpen());
        Frames(30);
        EXPECT_EQ(icon(t), s->*t.on);
        TapUi(*(s->*t.button));
        EXPECT_EQ(icon(t), s->*t.off); // in the click's own frame
        EXPECT_FALSE(t.enabled());

        TapUi(*s->closeButton); // back to the HUD, its listeners signed again
        EXPECT_TRUE(HUD::Instance->IsOpen());
        EXPECT_FALSE(s->IsOpen());
        Frames(30);
        TapUi(*HUD::Instance->settingsButton);
        EXPECT_TRUE(s->IsOpen());

        // The restart: focus is lost, then a new scene is built on the same save. The toggle must
        // come up off, both in its controller and in its icon.
        scene->NotifyFocusLost();
        Build();
        EXPECT_FALSE(t.enabled());
        EXPECT_EQ(icon(t), SettingsWindow::Instance->*t.off);
    }
}

TEST_F(WindowsTest, HowToPlayOpensThePopupOverTheSettingsAndItsCloseButtonClosesIt) {
    Build();
    SettingsWindow* s = SettingsWindow::Instance;
    TutorialPopupWindow* popup = TutorialPopupWindow::Instance;
    ASSERT_NE(popup, nullptr);
    // The popup is checked by its object's active flag, as it stays outside the rule that opening
    // one window closes another.
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
    TapUi(*HUD::Instance->settingsButton);
    Frames(30);
    TapUi(*s->tutorialButton);
    Frames(30);
    EXPECT_TRUE(popup->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
    EXPECT_TRUE(s->IsOpen()) << "the popup is no window of the one-open-window rule";
    const Json open = Report()["windows_open"];
    // Searched by name, so the test does not depend on the order in which the report lists the
    // open windows.
    EXPECT_NE(std::find(open.begin(), open.end(), s->gameObject()->Name()), open.end()) << open.dump();
    EXPECT_NE(std::find(open.begin(), open.end(), popup->gameObject()->Name()), open.end()) << open.dump();

    TapUi(*popup->closeButton);
    Frames(30);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
    EXPECT_TRUE(s->IsOpen());
    TapUi(*s->tutorialButton); // again: its close button works again too
    Frames(30);
    TapUi(*popup->closeButton);
    Frames(30);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
}

} // namespace
