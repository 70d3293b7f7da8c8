/*
 * Checks how progress bars turn a value between 0 and 1 into the look of a fill image, and how a
 * row of collectable slots follows a count. A sliced bar moves an anchor and changes thickness,
 * while a filled bar sets the image's fill amount. The bar tests build what they need through Make
 * and compare the image's state right after a call or once some time has passed. The slot tests
 * use their own fixture, with four slots made from a small prefab.
 */
#include "../platform/ui/UiTestScene.h"

#include "platform/ui/Text.h"
#include "ui/widgets/CollectableProgressBar.h"
#include "ui/widgets/IdleButton.h"
#include "ui/widgets/ProgressBar.h"

namespace {

struct ProgressBarTest : UiTestScene {
    ProgressBar* bar = nullptr;
    Image* fill = nullptr;
    // Builds a new bar on every call and points bar and fill at it, so a loop can call this once
    // per case. The fill starts out stretched over the whole area.
    ProgressBar* Make(ProgressBar::Type type, ProgressBar::Direction dir) {
        Scene::BuildScope build(*scene);
        RectTransform* area =
            Rect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
        RectTransform* f = Rect("Fill", &area->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = f->gameObject()->AddComponent<Image>();
        fill->color = {0, 1, 0, 1};
        bar = area->gameObject()->AddComponent<ProgressBar>();
        bar->fill = fill;
        bar->type = type;
        bar->direction = dir;
        return bar;
    }
    float ScaleY() const { return fill->transform().LocalScale().y; }
};

TEST_F(ProgressBarTest, FullFromJustAbove99Percent) {
    Make(ProgressBar::Type::Sliced, ProgressBar::Direction::LeftToRight);
    // The limit is not 1: 0.99 is still short of full, while 0.995 already counts.
    bar->UpdateFillNow(0.99f);
    EXPECT_FALSE(bar->IsFull());
    bar->UpdateFillNow(0.995f);
    EXPECT_TRUE(bar->IsFull());
}

TEST_F(ProgressBarTest, SlicedBarMovesOneAnchorAndThinsNearEmpty) {
    struct Case {
        ProgressBar::Direction dir;
        float v, anchorMinX, anchorMaxX, scaleY;
    };
    // Below 0.07 the fill thins in step with the value, from full height down to half: 0.035 is
    // halfway, so 0.5 + 0.5 * 0.5 = 0.75. From right to left the minimum anchor moves instead, to
    // 1 - v, so 0.6 gives 0.4.
    const Case cases[] = {
        {ProgressBar::Direction::LeftToRight, 0, 0, 0, 0.5f},
        {ProgressBar::Direction::LeftToRight, 0.035f, 0, 0.035f, 0.75f},
        {ProgressBar::Direction::LeftToRight, 0.07f, 0, 0.07f, 1},
        {ProgressBar::Direction::LeftToRight, 0.6f, 0, 0.6f, 1},
        {ProgressBar::Direction::RightToLeft, 0.035f, 0.965f, 1, 0.75f},
        {ProgressBar::Direction::RightToLeft, 0.6f, 0.4f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Make(ProgressBar::Type::Sliced, c.dir);
        bar->UpdateFillNow(0); // start thin, so the case shows the scale coming back
        bar->UpdateFillNow(c.v);
        EXPECT_NEAR(fill->rectTransform()->AnchorMin().x, c.anchorMinX, 1e-6f);
        EXPECT_NEAR(fill->rectTransform()->AnchorMax().x, c.anchorMaxX, 1e-6f);
        EXPECT_NEAR(ScaleY(), c.scaleY, 1e-5f);
    }
}

TEST_F(ProgressBarTest, FilledBarUsesTheFillAmountAndNeverScales) {
    Make(ProgressBar::Type::Filled, ProgressBar::Direction::RightToLeft);
    // Make only writes the type field. SetType also passes the type on to the image, along with
    // the fill origin that suits the direction.
    bar->SetType(ProgressBar::Type::Filled);
    EXPECT_EQ(fill->type, ImageType::Filled);
    EXPECT_EQ(fill->fillOrigin, 1);
    // 0 and 0.03 lie in the range where a sliced bar would be thinner, so they show that a filled
    // one keeps its height.
    for (float v : {0.f, 0.03f, 0.5f}) {
        bar->UpdateFillNow(v);
        EXPECT_FLOAT_EQ(fill->fillAmount, v);
        EXPECT_EQ(ScaleY(), 1);
    }
    bar->UpdateFillAnimated(0.8f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f); // at once
    EXPECT_EQ(ScaleY(), 1);
}

TEST_F(ProgressBarTest, AnimatedFillSlidesAndPops) {
    Make(ProgressBar::Type::Sliced, ProgressBar::Direction::LeftToRight);
    bar->UpdateFillNow(0.2f);
    bar->UpdateFillAnimated(0.7f);
    // The value jumps to the target at once and only the picture lags behind, so code reading
    // value never sees the steps in between.
    EXPECT_FLOAT_EQ(bar->value, 0.7f);
    // Partway through, the area is slightly enlarged, the colour differs from its initial one and
    // the anchor is between 0.2 and 0.7. After a further second, size and colour are back to
    // normal.
    Seconds(0.1f);
    EXPECT_GT(bar->fillArea->transform().LocalScale().x, 1.005f);
    EXPECT_NE(fill->color, bar->initialColor);
    const float mid = fill->rectTransform()->AnchorMax().x;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.7f);
    Seconds(1);
    EXPECT_NEAR(fill->rectTransform()->AnchorMax().x, 0.7f, 1e-5f);
    EXPECT_NEAR(bar->fillArea->transform().LocalScale().x, 1, 1e-5f);
    EXPECT_EQ(fill->color, bar->initialColor);
}

TEST_F(ProgressBarTest, ProgressButtonWritesCurrentOverMax) {
    // Held open for the whole test, so the caption and the button are wired up and used within one
    // scope. Make opens another scope inside it.
    Scene::BuildScope build(*scene);
    Make(ProgressBar::Type::Sliced, ProgressBar::Direction::LeftToRight);
    GameObject* caption = scene->CreateObject("Caption", &bar->transform());
    bar->text = caption->AddComponent<Text>();
    auto* button = scene->CreateObject("Button", Root())->AddComponent<IdleButtonProgress>();
    button->progressBar = bar;
    button->SetProgress(3, 5);
    EXPECT_EQ(bar->Text(), "3 / 5");
    EXPECT_FLOAT_EQ(bar->value, 0.6f);
    // 7 / 5 is 1.4, which the bar limits to 1.
    button->SetProgress(7, 5);
    EXPECT_FLOAT_EQ(bar->value, 1);
}

struct CollectableTest : UiTestScene {
    CollectableProgressBar* bar = nullptr;
    void SetUp() override {
        bar = Rect("Slots", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100})
                  ->gameObject()
                  ->AddComponent<CollectableProgressBar>();
        bar->itemPrefab = {"Slot", [](GameObject& root) {
                               root.AddComponent<RectTransform>();
                               auto* item = root.AddComponent<CollectableProgressBarItem>();
                               GameObject* icon = root.scene().CreateObject("Icon", &root.transform());
                               item->icon = icon->AddComponent<Image>();
                           }};
        bar->CreateItems(4);
    }
    // Counts by the icon and not by the slot, because a slot stays in place when it is not
    // collected.
    int Collected() const {
        int n = 0;
        for (auto* i : bar->items)
            n += i->icon->gameObject()->ActiveSelf();
        return n;
    }
};

TEST_F(CollectableTest, UpdateItemsClampsAndNeverShortensTheCollectedList) {
    EXPECT_EQ(Collected(), 0);
    // More than the four slots there are, so the count is cut to 4.
    bar->UpdateItems(9);
    EXPECT_EQ(Collected(), 4);
    EXPECT_EQ(bar->collectedItems.size(), 4u);
    bar->UpdateItems(0);
    EXPECT_EQ(Collected(), 0);
    // The icons are hidden again, but the list keeps its four entries: it records slots that have
    // been marked at some time, not those showing now. Icons have to be counted to get the current
    // number.
    EXPECT_EQ(bar->collectedItems.size(), 4u);
    bar->UpdateItems(2);
    EXPECT_EQ(Collected(), 2);
    EXPECT_EQ(bar->collectedItems.back(), bar->items[3]); // first-marked order
}

TEST_F(CollectableTest, CreateItemsRebuildsEverySlotEvenWithTheSameCount) {
    Frame();
    // Clears itself when the slot is destroyed, which shows the moment the old slot really goes.
    Ref<CollectableProgressBarItem> old = bar->items[0];
    bar->UpdateItems(2);
    bar->CreateItems(4);
    EXPECT_EQ(bar->items.size(), 4u);
    EXPECT_TRUE(bar->collectedItems.empty());
    EXPECT_NE(bar->items[0], old.Get());
    // The old slots disappear during this frame, so the child count is checked after it; items
    // already holds just the new four before that.
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(bar->transform().ChildCount(), 4);
    EXPECT_EQ(Collected(), 0);
}

} // namespace
