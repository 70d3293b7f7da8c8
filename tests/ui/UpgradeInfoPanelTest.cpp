/*
 * Checks the panel on which a station's upgrades are bought: its texts, button, progress and gift
 * icon. The fixture builds the panel and connects it through HudSpy, so that a station's
 * UpdateInfoPanel fills it and a tap on its button comes back to the station and takes gold. Some
 * tests call the panel's setters directly, others go through a station of a level made for the
 * test. The button also depends on the shared gold, which tests change between steps.
 */
#include "../station/HudSpy.h"
#include "WidgetFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/UpgradePanelBuilder.h"
#include "ui/widgets/CollectableProgressBar.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/UpgradeInfoPanel.h"

namespace {

using linetest::Step;

class UpgradeInfoPanelTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        panel = BuildUpgradeInfoPanel(*scene, canvas->transform());
        hud.panel = panel;
        hud.Install();
        Frames(1);
    }
    bool Interactive() const { return panel->upgradeButton->isInteractive; }
    std::string LevelText() const { return panel->levelText->text; }
    bool GiftShown() const { return panel->giftIcon->gameObject()->ActiveSelf(); }

    UpgradeInfoPanel* panel = nullptr;
    HudSpy hud;
};

TEST_F(UpgradeInfoPanelTest, LevelAndPriceTexts) {
    struct Case {
        const char* name;
        std::function<void(UpgradeInfoPanel&)> call;
        std::string level, price;
        bool gift;
    };
    // The cases run in order on one panel, and each starts from what the previous one left: the
    // price rows still expect level 1. An empty price means that the price text is not checked.
    const std::vector<Case> cases = {
        {"a level", [](UpgradeInfoPanel& p) { p.SetLevel(7); }, "等级 7", "", true},
        {"the last level", [](UpgradeInfoPanel& p) { p.SetMaxLevel(); }, "最大等级", "", false},
        {"back from the last level", [](UpgradeInfoPanel& p) { p.SetLevel(1); }, "等级 1", "", true},
        {"a price", [](UpgradeInfoPanel& p) { p.SetPrice(1999); }, "等级 1", "1.99K", true},
        {"no price left", [](UpgradeInfoPanel& p) { p.SetMaxPrice(); }, "等级 1", "MAX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*panel);
        EXPECT_EQ(LevelText(), c.level);
        if (!c.price.empty()) {
            // 1999 gives "1.99K": the digits are cut, not rounded, as rounding would show 2.00K
            // and overstate the price.
            EXPECT_EQ(panel->priceText->text, c.price);
        }
        EXPECT_EQ(GiftShown(), c.gift);
    }
}

TEST_F(UpgradeInfoPanelTest, AFullyUpgradedStationShowsTheMaximumWhateverTheGold) {
    Level* level = MakeLevel();
    ProductionLine* line = AddLine(level, 0, {{{0, 0}, 1}, {{10, 10}, 1}, {{20, 20}, 1}});
    Frames(1);
    ProductionSegment* station = line->tubesMachine();
    // The last of three entries, so no upgrade is left. The million gold rules out a lack of money
    // as the reason for the grey button.
    station->currentUpgradeIndex = 2;
    gold->Set(1'000'000);
    station->UpdateInfoPanel();
    // A quarter of a second for the panel's progress to settle before its values are read.
    Frames(15);

    EXPECT_EQ(LevelText(), "最大等级");
    EXPECT_EQ(panel->priceText->text, "MAX");
    EXPECT_EQ(panel->descriptionText->text, "");
    EXPECT_FALSE(GiftShown());
    // Three levels have two upgrades between them, hence two items, both collected at the last
    // level.
    ASSERT_EQ(panel->collectableProgressBar->items.size(), 2u);
    EXPECT_EQ(panel->collectableProgressBar->collectedItems.size(), 2u);
    EXPECT_FLOAT_EQ(panel->progressBar->value, 1);
    EXPECT_FALSE(Interactive());
    EXPECT_EQ(panel->upgradeButton->images[0]->color, panel->upgradeButton->inactiveColor); // grey
    EXPECT_FALSE(Tweens::IsTweening(panel->upgradeButton->iconRect));                       // and still
}

TEST_F(UpgradeInfoPanelTest, TheButtonFollowsGoldOnlyWhileThePanelIsEnabled) {
    gold->Set(99);
    panel->SetPrice(100);
    EXPECT_FALSE(Interactive());
    gold->Add(1); // exactly the price is enough
    EXPECT_TRUE(Interactive());
    EXPECT_TRUE(Tweens::IsTweening(panel->upgradeButton->iconRect)); // the icon wobbles
    gold->Reduce(1);
    EXPECT_FALSE(Interactive());

    // Hidden (the HUD shows its line group): gold does not reach it, and showing it again does not
    // re-evaluate; the station's next fill does.
    panel->gameObject()->SetActive(false);
    // Now 599 gold against a price of 100, yet the button stays off until SetPrice compares them
    // again.
    gold->Add(500);
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(Interactive());
    panel->SetPrice(100);
    EXPECT_TRUE(Interactive());
}

TEST_F(UpgradeInfoPanelTest, EachTapOnTheButtonPaysExactlyOneStep) {
    Level* level = MakeLevel();
    // The first upgrade takes two steps of 10, the second one step of 30. From 60 gold the three
    // taps leave 50, 40 and 10.
    ProductionLine* line = AddLine(level, 0, {{{0, 0}, 1}, {{10, 10}, 2}, {{30, 30}, 1}});
    Frames(1);
    ProductionSegment* station = line->container();
    gold->Set(60);
    station->UpdateInfoPanel();
    ASSERT_TRUE(Interactive());
    const RectTransform& button = *panel->upgradeButton->baseRect;

    Tap(button); // step 1 of 2 of the first upgrade
    EXPECT_EQ(gold->Amount, 50u);
    EXPECT_EQ(station->currentUpgradeIndex, 0);
    EXPECT_EQ(station->CurrentUpgrade()->CurrentProgress(), 1);
    EXPECT_FLOAT_EQ(panel->progressBar->value, 0.5f);

    Tap(button); // completes it: the panel shows the next one at progress 0
    EXPECT_EQ(gold->Amount, 40u);
    EXPECT_EQ(station->currentUpgradeIndex, 1);
    EXPECT_EQ(panel->priceText->text, "30");
    EXPECT_FLOAT_EQ(panel->progressBar->value, 0);

    Tap(button); // the last step
    EXPECT_EQ(gold->Amount, 10u);
    EXPECT_EQ(station->currentUpgradeIndex, 2);
    EXPECT_EQ(panel->priceText->text, "MAX");

    // With 1010 gold the tap could be paid for, so an unchanged amount proves that the button
    // itself refuses.
    gold->Add(1000);
    Tap(button); // grey now: nothing more to buy
    EXPECT_EQ(gold->Amount, 1010u);
}

TEST_F(UpgradeInfoPanelTest, PopupGiftPopsOnlyAShownGift) {
    panel->SetMaxLevel(); // hides the gift
    panel->PopupGift();
    // A hidden gift must not start a tween at all; the same call after SetLevel has shown it does.
    EXPECT_FALSE(Tweens::IsTweening(panel->giftIcon));

    panel->SetLevel(2);
    panel->PopupGift();
    Frames(9); // 0.15 s: grown and faded out
    EXPECT_NEAR(panel->giftIcon->transform().LocalScale().x, 1.5f, 1e-3f);
    // The description takes part in the gift's animation, so its opacity here and its scale at the
    // end are checked too.
    EXPECT_NEAR(panel->descriptionText->color.a, 0, 1e-3f);
    Frames(60); // back at full size and opacity
    EXPECT_FALSE(Tweens::IsTweening(panel->giftIcon));
    EXPECT_NEAR(panel->giftIcon->transform().LocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(panel->descriptionText->transform().LocalScale().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(panel->giftIcon->color.a, 1);
}

} // namespace
