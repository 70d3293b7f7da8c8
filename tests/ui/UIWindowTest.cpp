/*
 * Checks how windows open and close, how a window's groups cross-fade, and how the UI object
 * handles its dimmer and the space for its banner. Several tests break into a running animation
 * and then wait past its old end, to prove that its pending deactivation no longer happens.
 * TestWindow records its hooks, so the order of calls can be checked along with alpha, scale and
 * activity. Some tests slow or stop the time scale to show that the fades run on real time.
 */
#include "../platform/ui/UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "ui/widgets/UI.h"
#include "ui/windows/UIWindowGroups.h"

#include <string>
#include <vector>

namespace {

// The overrides only record and call no base version, so the list holds exactly the hooks the
// window logic ran, in order.
struct TestWindow : UIWindowGroups {
    std::vector<std::string> calls;
    void Open() override { calls.push_back("Open"); }
    void Close() override { calls.push_back("Close"); }
    void SignEvents() override { calls.push_back("Sign"); }
    void RemoveEvents() override { calls.push_back("Remove"); }
};

struct UIWindowTest : UiTestScene {
    // Settings are made before the first Frame, because that is when a window opens, or stays
    // closed if closeOnStart is set. Callers must run a Frame before they expect either state.
    TestWindow* Window(const std::string& name, bool closeOnStart) {
        Scene::BuildScope build(*scene);
        GameObject* go = scene->CreateObject(name, Root());
        go->AddComponent<RectTransform>()->Stretch();
        go->AddComponent<CanvasGroup>();
        auto* w = go->AddComponent<TestWindow>();
        w->animTime = 0.3f;
        w->closeOnStart = closeOnStart;
        return w;
    }
    static float Alpha(UIWindow* w) { return w->canvasGroup->alpha; }
    static float Scale(UIWindow* w) { return w->baseRect->transform().LocalScale().x; }
};

TEST_F(UIWindowTest, OpeningBClosesAWithItsAnimation) {
    TestWindow* a = Window("A", false);
    TestWindow* b = Window("B", true);
    Frame();
    ASSERT_TRUE(a->IsOpen());
    ASSERT_FALSE(b->gameObject()->ActiveSelf());
    // Drops the calls made at start, so that the list below holds only what B's opening caused.
    a->calls.clear();

    Time::SetTimeScale(0); // the game is paused: windows still animate on real time
    b->OpenAnimated();
    EXPECT_TRUE(b->IsOpen());
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Remove", "Close"}));
    EXPECT_EQ(b->calls.back(), "Open");
    EXPECT_TRUE(a->gameObject()->ActiveSelf()); // until its animation ends

    // The clamped out-back reaches its end after about 37 % of animTime: there the animation ends,
    // and the faded-out window is gone rather than taking touches unseen.
    Seconds(0.3f * 0.4f);
    EXPECT_FLOAT_EQ(Alpha(b), 1);
    EXPECT_FLOAT_EQ(Alpha(a), 0);
    EXPECT_NEAR(Scale(a), 0.9f, 1e-6f);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    // A further 0.3 s passes the full animTime, so anything still waiting to act on B would have
    // shown by now.
    Seconds(0.3f);
    EXPECT_TRUE(b->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_TRUE(b->IsOpen()); // its own broadcast did not close it
}

TEST_F(UIWindowTest, ReopeningDuringACloseStartsFromWhereItIs) {
    TestWindow* a = Window("A", false);
    Frame();
    a->CloseAnimated();
    // A single frame leaves the close partway, with alpha strictly between 0 and 1, which the two
    // asserts confirm before the test relies on it.
    Frame();
    const float mid = Alpha(a);
    ASSERT_GT(mid, 0);
    ASSERT_LT(mid, 1);
    a->OpenAnimated();
    EXPECT_GE(Alpha(a), mid); // no jump back to 0 or 1
    EXPECT_LT(Alpha(a), 1);
    // Longer than the 0.3 s of either animation, so the abandoned close would have deactivated the
    // window by now.
    Seconds(0.5f);
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(a->gameObject()->ActiveSelf()); // the close's deactivation never came
    EXPECT_FLOAT_EQ(Alpha(a), 1);
    EXPECT_FLOAT_EQ(Scale(a), 1);
}

TEST_F(UIWindowTest, CloseNowAndOpenNowInTheirOrder) {
    TestWindow* a = Window("A", false);
    Frame();
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Sign", "Open"}));
    a->calls.clear();
    // No frame follows, so the closed state must be there on return: alpha 0, scale 0.9, inactive,
    // with the events removed before Close is called.
    a->CloseNow();
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(a), 0);
    EXPECT_NEAR(Scale(a), 0.9f, 1e-6f);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Remove", "Close"}));
}

// Gives a window three full-size groups and starts each test with group 0 shown. The groups are
// registered before the first Frame, and their order in the list is the index ShowGroup takes.
struct WindowGroupsTest : UIWindowTest {
    TestWindow* w = nullptr;
    CanvasGroup* g[3]{};
    void SetUp() override {
        w = Window("W", false);
        for (int i = 0; i < 3; ++i) {
            GameObject* go = scene->CreateObject(std::string("G").append(std::to_string(i)), &w->transform());
            go->AddComponent<RectTransform>()->Stretch();
            g[i] = go->AddComponent<CanvasGroup>();
            w->groups.push_back(g[i]);
        }
        Frame();
        // Without a duration the switch is immediate: no frame passes before the tests read alpha
        // and activity.
        w->ShowGroup(0);
    }
    bool Active(int i) const { return g[i]->gameObject()->ActiveSelf(); }
};

TEST_F(WindowGroupsTest, ShowGroupAtOnce) {
    EXPECT_TRUE(Active(0));
    EXPECT_FALSE(Active(1));
    EXPECT_FALSE(Active(2));
    EXPECT_EQ(g[0]->alpha, 1);
    EXPECT_EQ(g[1]->alpha, 0);
}

TEST_F(WindowGroupsTest, ASecondCrossFadeStopsTheFirstAndItsDeactivations) {
    w->ShowGroup(1, 0.5f);
    Seconds(0.1f);
    const float g0 = g[0]->alpha;
    ASSERT_GT(g0, 0);
    ASSERT_LT(g0, 1);
    EXPECT_GT(g[1]->alpha, 0);

    // The first fade, 0.1 s old, still has 0.4 s to run and would then deactivate group 0. The 0.7
    // s below outlasts both that and the new 0.5 s fade.
    w->ShowGroup(0, 0.5f); // back before the first fade ended
    EXPECT_EQ(w->CurrentGroupIndex(), 0);
    EXPECT_EQ(g[0]->alpha, 0); // restarts from 0
    Seconds(0.7f);
    EXPECT_TRUE(Active(0)); // the first call's deactivation of group 0 never ran
    EXPECT_FLOAT_EQ(g[0]->alpha, 1);
    EXPECT_FALSE(Active(1));
    EXPECT_FLOAT_EQ(g[1]->alpha, 0);
    EXPECT_FALSE(Active(2)); // inactive groups are left alone
}

TEST_F(WindowGroupsTest, ShowingTheShownGroupFadesItInAgain) {
    // Asking for the current group is not ignored: its alpha drops to 0 and the fade runs from
    // there.
    w->ShowGroup(0, 0.2f);
    EXPECT_EQ(g[0]->alpha, 0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(g[0]->alpha, 1);
}

TEST_F(WindowGroupsTest, CrossFadesRunOnRealTimeUnderSlowMotion) {
    Time::SetTimeScale(0.25f);
    w->ShowGroup(1, 0.2f);
    // At a scale of 0.25 this is only 0.05 s of game time, so a fade on game time would be a
    // quarter done.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(g[1]->alpha, 1);
    EXPECT_FALSE(Active(0));
}

struct UITest : UiTestScene {
    UI* ui = nullptr;
    Image* dimmer = nullptr;
    RectTransform* content = nullptr;
    GameObject* banner = nullptr;
    // All fields are set while the build scope is open. Tests read what the UI derives from them,
    // such as the stored dimmer alpha and the content's offset, right after Make and without a
    // frame.
    void Make(bool useDimmer) {
        Scene::BuildScope build(*scene);
        dimmer = Box("Dimmer", nullptr, {0, 0}, {1080, 1920});
        // This alpha is kept as the target of later fade-ins, so a show ends at 0.6 and not at 1.
        dimmer->color.a = 0.6f;
        content = Rect("Content", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        banner = scene->CreateObject("Banner", Root());
        ui = scene->CreateObject("UI")->AddComponent<UI>();
        ui->useDimmer = useDimmer;
        ui->backgroundDimmer = dimmer;
        ui->Canvas = canvas;
        ui->Content = content;
        ui->banner = banner->AddComponent<RectTransform>();
        ui->bannerOffset = 180;
        ui->showBannerOnStart = true;
    }
};

TEST_F(UITest, ShowDimmerDuringAHideRestartsFromZero) {
    Make(true);
    EXPECT_EQ(UI::Instance, ui);
    EXPECT_EQ(ui->CanvasRectTransform, canvas->Rect());
    EXPECT_FLOAT_EQ(ui->initialDimmerAlpha, 0.6f);
    Seconds(0.1f); // the creation's hide is half way
    ASSERT_GT(dimmer->color.a, 0);
    // Unlike a window reopened during its close, the dimmer does not go on from its current alpha
    // but starts again at 0.
    ui->ShowDimmer();
    EXPECT_EQ(dimmer->color.a, 0);
    Seconds(0.3f);
    EXPECT_TRUE(dimmer->gameObject()->ActiveSelf()); // the hide's deactivation did not happen
    EXPECT_FLOAT_EQ(dimmer->color.a, 0.6f);
    EXPECT_TRUE(ui->IsDimmed());
    ui->HideDimmer();
    Seconds(0.3f);
    EXPECT_FALSE(dimmer->gameObject()->ActiveSelf());
    EXPECT_FALSE(ui->IsDimmed());
}

TEST_F(UITest, DimmerFadesRunOnRealTimeUnderSlowMotion) {
    Make(true);
    Time::SetTimeScale(0.25f);
    ui->ShowDimmer();
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(dimmer->color.a, 0.6f);
    ui->HideDimmer();
    Seconds(0.2f);
    EXPECT_FALSE(dimmer->gameObject()->ActiveSelf());
}

TEST_F(UITest, WithoutDimmerNothingChanges) {
    // With the dimmer unused, neither creation nor the two calls may touch the image: it stays
    // active at its own 0.6.
    Make(false);
    ui->ShowDimmer();
    Seconds(0.3f);
    ui->HideDimmer();
    Seconds(0.3f);
    EXPECT_TRUE(dimmer->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(dimmer->color.a, 0.6f);
}

TEST_F(UITest, BannerPlaceMovesTheContentsBottomEdge) {
    Make(true);
    // The banner's 180 units are taken off the content's bottom edge and given back when the place
    // is hidden; the top edge ends at 0.
    EXPECT_EQ(content->OffsetMin().y, 180);
    EXPECT_TRUE(banner->ActiveSelf());
    ui->HideBannerPlace();
    EXPECT_EQ(content->OffsetMin().y, 0);
    EXPECT_EQ(content->OffsetMax().y, 0);
    EXPECT_FALSE(banner->ActiveSelf());
}

} // namespace
