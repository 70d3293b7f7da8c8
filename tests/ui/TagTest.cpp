/*
 * Checks the labels at a production line's stations: level text, upgrade badge, hiding and
 * showing, and the price and count labels of placeholders and container tags. The fixture builds a
 * level with one line, adds the labels through BuildStationLabels and lets one frame pass before
 * it picks up the sell area's tag. Tests then change the shared gold or select parts of the line,
 * and run frames where an animation has to end before the result is read.
 */
#include "WidgetFixture.h"

#include "platform/ui/Text.h"
#include "scene/StationLabels.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/UpgradeIndicator.h"
#include "util/Texts.h"

namespace {

class TagTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Level* level = MakeLevel();
        // Two levels: a step out of index 0 costs 40, and index 1 is the last.
        line = AddLine(level, 0, {{{0, 0}, 1}, {{40, 40}, 2}});
        BuildStationLabels(*scene, *level);
        Frames(1);
        tag = dynamic_cast<Tag*>(line->sellArea()->levelTag);
        ASSERT_NE(tag, nullptr);
    }
    bool BadgeShown() const { return tag->upgradeIndicator->gameObject()->ActiveSelf(); }

    ProductionLine* line = nullptr;
    Tag* tag = nullptr;
};

TEST_F(TagTest, TheBadgeShowsWhileGoldCoversTheNextStep) {
    ProductionSegment* station = line->sellArea();
    gold->Set(39);
    Texts::SetLanguage(Texts::Language::Chinese);
    // One refresh sets the text and the price; after it the badge has to follow the gold by
    // itself, on at 39 + 1 = 40 and off at 40 - 40 = 0.
    station->UpdateLabel();
    EXPECT_EQ(tag->levelText->text, "等级 1");
    EXPECT_FALSE(BadgeShown());
    gold->Add(1); // exactly the price
    EXPECT_TRUE(BadgeShown());
    gold->Reduce(40);
    EXPECT_FALSE(BadgeShown());

    station->currentUpgradeIndex = 1; // the last level: no badge whatever the gold
    gold->Set(1000);
    station->UpdateLabel();
    EXPECT_EQ(tag->levelText->text, "最大等级");
    Texts::SetLanguage(Texts::Language::English);
    // No UpdateLabel after the switch: a label already on screen must change its own text.
    EXPECT_EQ(tag->levelText->text, "MAX");
    EXPECT_FALSE(BadgeShown());
    gold->Add(1);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(TagTest, ABadgePulsesWhileShownAndRestsWhenHidden) {
    UpgradeIndicator* badge = tag->upgradeIndicator;
    gold->Set(100);
    tag->SetPrice(40);
    float peak = 0;
    // The scale is sampled before each frame and the largest value kept, so the test need not know
    // on which frame the pulse peaks.
    for (int i = 0; i < 120; ++i, Frames(1)) // the wait, then one pulse
        peak = std::max(peak, badge->image->LocalScale().x);
    EXPECT_NEAR(peak, badge->initialScale * badge->power, 0.05f);
    // 400 is more than the 100 gold. No frame runs before the checks, so hiding must end the tween
    // and restore the scale at once.
    tag->SetPrice(400);
    EXPECT_EQ(badge->image->LocalScale(), glm::vec3(badge->initialScale));
    EXPECT_FALSE(Tweens::IsTweening(badge));
}

TEST_F(TagTest, HideThenShowAtOnceKeepsTheTagAndGrowsItBack) {
    line->sellArea()->Select(); // hides its tag
    Frames(30);
    EXPECT_FALSE(tag->gameObject()->ActiveSelf());
    line->sellArea()->Deselect();
    Frames(30);
    EXPECT_TRUE(tag->gameObject()->ActiveSelf());
    EXPECT_NEAR(tag->transform().LocalScale().x, 1, 1e-4f);

    // With no frame between the two calls, the hide is still pending when the show arrives. Its
    // deactivation must be dropped, or the tag would be gone after the 30 frames.
    tag->Hide();
    tag->Show();
    Frames(30);
    EXPECT_TRUE(tag->gameObject()->ActiveSelf());
    EXPECT_NEAR(tag->transform().LocalScale().x, 1, 1e-4f);
}

// A station's view hides every tag of its line (the neighbours stand close in front of its camera);
// the line view shows them all again.
TEST_F(TagTest, AStationsViewHidesEveryTagOfItsLine) {
    const auto shown = [&] {
        std::vector<bool> out;
        for (ProductionSegment* s : line->Stations())
            out.push_back(dynamic_cast<Tag*>(s->levelTag)->gameObject()->ActiveSelf());
        return out;
    };
    ASSERT_EQ(shown(), std::vector<bool>(3, true));
    line->container()->Select();
    Frames(30);
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
    line->container()->Deselect();
    Frames(30);
    EXPECT_EQ(shown(), std::vector<bool>(3, true));
}

TEST_F(TagTest, PlaceholdersShowTheirPriceAndContainerTagsTheirCounts) {
    auto* label = line->placeholder.priceText;
    ASSERT_NE(label, nullptr);
    line->price = 12500;
    line->placeholder.SetPrice(line->price);
    EXPECT_EQ(line->placeholder.priceText->Color(), glm::vec4(0, 0, 0, 1));
    const Text* amount = scene->Find("Price")->GetComponentInChildren<Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, "12.5K");

    GameObject* go = scene->CreateObject("ContainerTag");
    auto* counts = go->AddComponent<ContainerTag>();
    // The component is made by hand here, so both text fields must be set before the counts are.
    counts->piecesCountText = go->AddComponent<Text>();
    counts->sellablesCountText = scene->CreateObject("Sellables", &go->transform())->AddComponent<Text>();
    counts->SetPiecesCount(35);
    counts->SetSellablesCount(3, 12);
    EXPECT_EQ(counts->piecesCountText->text, "35");
    EXPECT_EQ(counts->sellablesCountText->text, "3 / 12");
}

} // namespace
