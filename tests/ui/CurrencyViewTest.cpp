/*
 * Checks how a currency label counts from one amount to the next, what it shows meanwhile, and how
 * views follow a currency. Frames are stepped by hand, so values in the middle of a count can be
 * compared exactly. A count takes its first step inside the SetText call, which is why several
 * checks come before the next frame.
 */
#include "../platform/ui/UiTestScene.h"

#include "economy/CurrencyController.h"
#include "platform/ui/Text.h"
#include "ui/widgets/CurrencyViewMono.h"

namespace {

struct CurrencyViewTest : UiTestScene {
    // The text field is assigned before the build scope closes, so the view has it from the start.
    template <class View = CurrencyView> View* Make() {
        Scene::BuildScope build(*scene);
        RectTransform* rt =
            Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
        GameObject* label = scene->CreateObject("Amount", &rt->transform());
        Text* text = label->AddComponent<Text>();
        View* v = rt->gameObject()->AddComponent<View>();
        v->textField = text;
        return v;
    }
    static std::string Shown(CurrencyView* v) { return v->textField->text; }
};

TEST_F(CurrencyViewTest, ANewCountStartsFromTheTargetOfTheRunningOne) {
    CurrencyView* v = Make();
    Frame();
    v->SetText(uint64_t{0});
    v->SetText(600, 1, nullptr);
    Seconds(0.5f - Dt); // the call itself was the first step
    EXPECT_EQ(Shown(v), "300");
    v->SetText(900, 1, nullptr);
    EXPECT_EQ(Shown(v), "605"); // 600 + 300 / 60, not 300 + ...
    EXPECT_EQ(v->lastAmount, 900u);
    Seconds(1.1f);
    EXPECT_EQ(Shown(v), "900");
}

TEST_F(CurrencyViewTest, WrittenTextLeavesTheNextCountsStart) {
    CurrencyView* v = Make();
    Frame();
    v->SetText(uint64_t{500});
    // Plain text changes what is shown but not the stored 500, from which the next count starts.
    v->SetText(std::string("+77"));
    EXPECT_EQ(Shown(v), "+77");
    v->SetText(0, 1, nullptr);
    EXPECT_EQ(Shown(v), "492"); // 500 - 500 / 60, rounded
}

TEST_F(CurrencyViewTest, HiddenTextCompletesAtOnceWithTheExactAmount) {
    CurrencyView* v = Make();
    Frame();
    v->textField->gameObject()->SetActive(false);
    bool done = false;
    v->SetText(1234567, 1, [&] { done = true; });
    // No frame has run since SetText: with its text hidden, the view calls back from inside the
    // call.
    EXPECT_TRUE(done);
    EXPECT_EQ(Shown(v), "1.23M");
    EXPECT_FALSE(v->textAnimation);
}

TEST_F(CurrencyViewTest, OnCompleteRunsTheFrameAfterTheFinalAmount) {
    CurrencyView* v = Make();
    Frame();
    int frame = 0, finalFrame = -1, doneFrame = -1;
    // 0.105 s is 6.3 frames, so the count ends between two frames. The callback reads the loop's
    // own counter, which puts both recorded frames on one scale.
    v->SetText(100, 0.105f, [&] { doneFrame = frame; });
    for (frame = 1; frame < 20 && doneFrame < 0; ++frame) {
        Frame();
        if (finalFrame < 0 && Shown(v) == "100") finalFrame = frame;
    }
    ASSERT_GT(finalFrame, 0);
    EXPECT_EQ(doneFrame, finalFrame + 1);
}

TEST_F(CurrencyViewTest, MonoViewCountsToItsCurrencyWhileEnabled) {
    Currency gold;
    gold.Icon = "coin";
    gold.Set(100);
    auto* v = Make<CurrencyViewMono>();
    v->Initialize(&gold);
    EXPECT_EQ(Shown(v), "100");
    EXPECT_EQ(v->image, nullptr); // no icon image: SetIcon is a no-op
    gold.Add(200);
    EXPECT_NE(Shown(v), "300"); // counting
    Seconds(0.4f);
    EXPECT_EQ(Shown(v), "300");
    v->SetEnabled(false);
    gold.Add(1000);
    // Long enough for a count to finish, so an unchanged 300 shows that the disabled view ignored
    // the new amount.
    Seconds(0.4f);
    EXPECT_EQ(Shown(v), "300");
    v->SetEnabled(true); // catches up at once
    EXPECT_EQ(Shown(v), "1.3K");
}

TEST_F(CurrencyViewTest, GoldViewBindsToTheControllersGold) {
    // The controller must exist before the view: the binding is checked as soon as Make returns,
    // without a frame.
    auto* cc = scene->CreateObject("Currencies")->AddComponent<CurrencyController>();
    cc->Gold.Set(4321);
    auto* v = Make<CurrencyViewGold>();
    EXPECT_EQ(v->Currency, &cc->Gold);
    EXPECT_EQ(Shown(v), "4.32K");
}

} // namespace
