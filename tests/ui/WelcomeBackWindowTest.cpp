// The welcome-back window in the game's own scene, after a start on a save two hours or a day old:
// what it says when the lines earned (each line, the total, the cap) and when none runs by itself,
// its sounds, and its button back to the HUD.
#include "../core/LevelControllerFixture.h"

#include "core/OfflineEarnings.h"
#include "effects/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/WallClock.h"
#include "platform/save/PrefsStore.h"
#include "platform/ui/Text.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"
#include "ui/windows/WelcomeBackWindow.h"
#include "util/Utilities.h"

namespace {

constexpr int64_t T = 1'800'000'000;

class WelcomeBackTest : public leveltest::LevelControllerTest {
protected:
    void SetUp() override {
        LevelControllerTest::SetUp();
        PrefsStore::Open(dir / "prefs.db");
    }
    void TearDown() override {
        PrefsStore::Close();
        LevelControllerTest::TearDown();
    }
    // A player past the tutorial with line 0 at these indices, saved at T, back `away` seconds later.
    void ReturnAfter(int64_t away, int32_t tubes, int32_t container) {
        SaveStore::Save("IsTutorialFinished", true);
        SaveStore::Save("PL_0", SaveIntList{0});
        SaveStore::Save("TM_0_0", tubes);
        SaveStore::Save("CR_0_1", container);
        SaveStore::Save("SA_0_2", int32_t{3});
        SaveStore::Save(OfflineEarnings::SavedAtKey, uint64_t(T));
        WallClock::StartAt(T + away);
        Build();
        Frames(20); // the HUD is up after the publisher's 0.3 s; the window after it
    }
    void TapButton(const HyperCasualButton& b) {
        Tap(play::Centre(*b.baseRect));
        Frames(30);
    }
    static std::string TextOf(const Text* t) { return t ? t->GetText() : "(none)"; }
    static int64_t Plays(GameSound s) { return Audio::PlayCount(GameSounds::Id(s)); }
};

TEST_F(WelcomeBackTest, ADayAwayShowsEachLineTheTotalAndTheCapThenTheButtonGoesBackToTheHud) {
    ReturnAfter(86400, 4, 3);
    const WelcomeBackWindow* w = WelcomeBackWindow::Instance;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOpen());
    EXPECT_FALSE(HUD::Instance->IsOpen()) << "opening it closed the HUD";
    const auto& paid = OfflineEarnings::Instance->LastPayment();
    ASSERT_TRUE(paid && paid->gold > 0);
    EXPECT_EQ(Gold().Amount, 50 + paid->gold);
    EXPECT_EQ(TextOf(w->awayText), "You were away 24 h 00 min");
    std::string line = "Line 1:  +", total = "+";
    line += Utilities::GetTranslatedValueWithAbreviation(paid->lines.at(0).gold);
    total += Utilities::GetTranslatedValueWithAbreviation(paid->gold);
    EXPECT_EQ(TextOf(w->linesText), line);
    EXPECT_EQ(TextOf(w->totalText), total + " gold");
    EXPECT_NE(TextOf(w->noteText).find("3 h 00 min"), std::string::npos) << TextOf(w->noteText);
    EXPECT_EQ(Plays(GameSound::Chime), 1);
    EXPECT_EQ(Plays(GameSound::Coin), 1);

    TapButton(*w->button);
    EXPECT_TRUE(HUD::Instance->IsOpen());
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(Plays(GameSound::Click), 1);
}

TEST_F(WelcomeBackTest, WhenNoLineRunsByItselfItSaysWhatWouldMakeOneRun) {
    ReturnAfter(7200, 2, 3); // no automatic saw yet
    const WelcomeBackWindow* w = WelcomeBackWindow::Instance;
    ASSERT_TRUE(w->IsOpen());
    EXPECT_EQ(OfflineEarnings::Instance->LastPayment()->gold, 0u);
    EXPECT_EQ(Gold().Amount, 50u);
    EXPECT_EQ(TextOf(w->linesText), "");
    EXPECT_EQ(TextOf(w->totalText), "");
    const std::string note = TextOf(w->noteText);
    EXPECT_NE(note.find("automatic saw"), std::string::npos) << note;
    EXPECT_NE(note.find("auto baker"), std::string::npos) << note;
    EXPECT_EQ(Plays(GameSound::Coin), 0) << "no coins for nothing";
}

TEST_F(WelcomeBackTest, WithinAMinuteThereIsNoWindow) {
    ReturnAfter(59, 4, 3);
    EXPECT_FALSE(WelcomeBackWindow::Instance->IsOpen());
    EXPECT_FALSE(OfflineEarnings::Instance->LastPayment().has_value());
    EXPECT_TRUE(HUD::Instance->IsOpen());
}

} // namespace
