// The money vault in the game scene: coins into gold, its gauge, the income counter, and its save
// through the level controller.
#include "economy/MoneyVault.h"
#include "../core/LevelControllerFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/widgets/AttractableParticlesSystemUI.h"
#include "ui/widgets/MoneyVaultView.h"
#include "ui/widgets/UI.h"
#include "ui/windows/HUD.h"

namespace {

using leveltest::LevelControllerTest;

// Reads the gauge from the view's fill image, so a test sees what the player would see and not
// just the vault's own count.
class MoneyVaultTest : public LevelControllerTest {
protected:
    MoneyVault& Vault() const { return *MoneyVault::Instance; }
    float Gauge() const { return scene->FindObjectOfType<MoneyVaultView>(true)->fill->fillAmount; }
};

TEST_F(MoneyVaultTest, TheTwoHundredthCoinPaysTwoHundredGoldEmptiesTheGaugeAndCountsAsIncome) {
    Build();
    ASSERT_NE(MoneyVault::Instance, nullptr);
    IncomeCounter* income = scene->FindObjectOfType<IncomeCounter>();
    ASSERT_NE(income, nullptr);
    const uint64_t gold = Gold().Amount;
    // Stops one coin short of the payout, to show that gold and income stay put while the gauge
    // climbs to 0.995.
    for (int i = 0; i < 199; ++i)
        Vault().AddOne();
    EXPECT_EQ(Gold().Amount, gold);
    EXPECT_NEAR(Gauge(), 199.f / 200.f, 1e-6f);
    EXPECT_EQ(income->count, 0);
    Vault().AddOne();
    EXPECT_EQ(Gold().Amount, gold + 200);
    EXPECT_EQ(Vault().CurrentAmount, 0);
    EXPECT_EQ(Gauge(), 0.f);
    EXPECT_EQ(UI::Instance->AttractableParticlesSystemUI->activeParticles.size(), 10u); // the coin burst
    EXPECT_EQ(income->receivedAmount, 200u);
    // The whole payout counts as one income entry of 200, not as 200 entries of one.
    EXPECT_EQ(income->count, 1);
    EXPECT_NE(income->incomeTextField->GetText().find('\n'), std::string::npos); // gold/s, then adds/s
}

TEST_F(MoneyVaultTest, APayoutWhileTheHudIsClosedAddsTheGoldWithoutABurstOrAWarning) {
    Build();
    HUD::Instance->CloseNow(); // as under the reward card
    const uint64_t gold = Gold().Amount;
    // Taken after the HUD is closed and before the first coin, so only warnings raised by the
    // payout itself would change the count.
    const int64_t warnings = Log::Count(LogLevel::Warning);
    for (int i = 0; i < 200; ++i)
        Vault().AddOne();
    EXPECT_EQ(Gold().Amount, gold + 200);
    EXPECT_EQ(Gauge(), 0.f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
    AttractableParticlesSystemUI& coins = *UI::Instance->AttractableParticlesSystemUI;
    EXPECT_TRUE(coins.activeParticles.empty());
    HUD::Instance->OpenNow();
    EXPECT_TRUE(coins.activeParticles.empty()); // nothing left over to fly in late
    // A second full round with the HUD open shows that the closed spell did not switch the burst
    // off for good.
    for (int i = 0; i < 200; ++i)
        Vault().AddOne();
    EXPECT_EQ(coins.activeParticles.size(), 10u);
}

TEST_F(MoneyVaultTest, TheLevelControllerSavesTheVaultAndAnOverfullSaveLoadsAsIsThenPaysOnTheNextCoin) {
    Build();
    for (int i = 0; i < 7; ++i)
        Vault().AddOne();
    controller->Save();
    Build(); // a restart
    EXPECT_EQ(Vault().CurrentAmount, 7);
    EXPECT_NEAR(Gauge(), 7.f / 200.f, 1e-6f);

    // More than a full vault: the load keeps 250 as it is, and the next coin pays a single 200 and
    // empties the vault, so the surplus is not carried over.
    SaveStore::Save("moneyVault", int32_t{250});
    Build();
    EXPECT_EQ(Vault().CurrentAmount, 250);
    const uint64_t gold = Gold().Amount;
    Vault().AddOne();
    EXPECT_EQ(Gold().Amount, gold + 200);
    EXPECT_EQ(Vault().CurrentAmount, 0);
}

// The extremes of the saved integer: never an overflow (UBSan in the sanitized run), never a vault
// below empty, and a warning either way.
TEST_F(MoneyVaultTest, SavedAmountsAtTheEndsOfTheIntegerRangeLoadWithAWarningAndPayOnTheNextCoin) {
    struct Case {
        int32_t saved, loaded;
        bool pays;
    };
    // INT32_MAX is kept and counts as full, so the next coin pays instead of adding one past the
    // limit. Both negative amounts load as 0, so the next coin only brings the vault to 1.
    for (const Case c : {Case{INT32_MAX, INT32_MAX, true}, Case{INT32_MIN, 0, false}, Case{-1, 0, false}}) {
        SCOPED_TRACE(c.saved);
        SaveStore::Save("moneyVault", c.saved);
        // Read before Build, because the warning is raised while the saved amount loads.
        const int64_t warnings = Log::Count(LogLevel::Warning);
        Build();
        EXPECT_EQ(Vault().CurrentAmount, c.loaded);
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
        const uint64_t gold = Gold().Amount;
        Vault().AddOne();
        EXPECT_EQ(Gold().Amount, c.pays ? gold + 200 : gold);
        EXPECT_EQ(Vault().CurrentAmount, c.pays ? 0 : 1);
        controller->Save();
        // The fallback -7 matches neither expected amount, so a missing save entry cannot pass for
        // a correct one.
        EXPECT_EQ(SaveStore::Load("moneyVault", int32_t{-7}), Vault().CurrentAmount);
    }
}

} // namespace
