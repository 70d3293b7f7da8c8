/*
 * Checks the widgets that move or draw over the canvas: pooled reward icons, world score text,
 * snap helpers, a layout handler and an inverted mask. The fixture's constructor builds the UI
 * singleton and a camera; tests of the reward system then call MakeRewards with a pool size, start
 * a burst with Play and advance the scene's clock. They compare the pooled and active icon lists
 * with the completion count, since icons leave the pool for a burst and go back when it ends. The
 * remaining tests put their own objects into the same scene.
 */
#include "../platform/ui/UiTestScene.h"

#include "platform/camera/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "ui/widgets/AttractableParticleUI.h"
#include "ui/widgets/AttractableParticlesSystemUI.h"
#include "ui/widgets/CanvasPoint.h"
#include "ui/widgets/InvertedMaskUI.h"
#include "ui/widgets/LayoutGroupHandlers.h"
#include "ui/widgets/ScoreText.h"
#include "ui/widgets/ScoreTextSpawner.h"
#include "ui/widgets/UI.h"
#include "ui/widgets/UISnap.h"

#include <algorithm>
#include <set>

namespace {

// A scene with the UI singleton, a camera looking down +z from the origin, and a reward system.
struct FlyingRewardsTest : UiTestScene {
    Camera* camera = nullptr;
    AttractableParticlesSystemUI* rewards = nullptr;
    int completed = 0;
    Connection onCompleted;

    FlyingRewardsTest() {
        Scene::BuildScope build(*scene);
        GameObject* cam = scene->CreateObject("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        UI* ui = scene->CreateObject("UI")->AddComponent<UI>();
        ui->Canvas = canvas;
    }

    // Separate from the constructor because the burst tests need different pool sizes. The fields
    // are set after AddComponent but inside the build scope, and callers find the pool filled on
    // return without running a frame, so the whole set-up has to stay within this scope.
    void MakeRewards(int poolSize) {
        Scene::BuildScope build(*scene);
        RectTransform* layer = Rect("Rewards", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        RectTransform* attractor =
            Rect("GoldIcon", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {80, 80});
        rewards = layer->gameObject()->AddComponent<AttractableParticlesSystemUI>();
        rewards->container = &layer->transform();
        rewards->attractor = attractor;
        rewards->poolSize = poolSize;
        rewards->sprites = {Sprite::Named("coin")};
        rewards->particlePrefab = {"Coin", [](GameObject& root) {
                                       root.AddComponent<RectTransform>()->SetSizeDelta({60, 60});
                                       root.AddComponent<Image>();
                                       root.AddComponent<AttractableParticleUI>();
                                   }};
        onCompleted = rewards->OnCompleted.Subscribe([this] { ++completed; });
    }
    // Counts the container's children and not the entries of the two lists, so an icon left
    // showing after its burst is noticed. An object being destroyed can still be a child, hence
    // the second condition.
    int ActiveObjects() const {
        int n = 0;
        for (Transform* t : rewards->container->Children())
            n += t->gameObject()->ActiveSelf() && !t->gameObject()->IsDestroying();
        return n;
    }
};

TEST_F(FlyingRewardsTest, ABurstLargerThanThePoolGrowsItForGood) {
    MakeRewards(4);
    ASSERT_EQ(rewards->pooledParticles.size(), 4u);
    for (auto* p : rewards->pooledParticles) {
        EXPECT_GE(p->randomization, 0.9f);
        EXPECT_LE(p->randomization, 1.1f);
    }
    // Six icons from a pool of four: the pool is emptied and two more are made. They are kept
    // afterwards, so the pool holds 6 once the burst ends.
    rewards->Play({0, 0, 10}, 6);
    EXPECT_EQ(rewards->activeParticles.size(), 6u);
    EXPECT_TRUE(rewards->pooledParticles.empty());
    EXPECT_EQ(ActiveObjects(), 6);
    Seconds(1.1f);
    // One report for the burst, not one for each of its six icons.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rewards->pooledParticles.size(), 6u);
    EXPECT_TRUE(rewards->activeParticles.empty());
    EXPECT_EQ(ActiveObjects(), 0);
}

TEST_F(FlyingRewardsTest, IconsPopOutThenFlyIntoTheAttractor) {
    MakeRewards(8);
    rewards->Play({0, 0, 10}, 8); // straight ahead: the canvas centre
    Seconds(0.5f);
    // Halfway through, the icons have popped out but stay within splashRadius of the start point.
    // That point is the canvas centre, from which Point() is measured, so its length is the
    // distance travelled.
    for (auto* p : rewards->activeParticles) {
        const float d = glm::length(p->Point());
        EXPECT_LE(d, rewards->splashRadius + 1e-3f);
        EXPECT_GT(p->CurrentScale().x, 0.85f);
    }
    // Brings the clock to 0.95 s, late in the flight. Icons leave activeParticles when the burst
    // ends, so a longer wait would give the loop below nothing to look at.
    Seconds(0.45f);
    // With y measured from the centre the top edge is at 960, so the attractor is at 960 - 100 =
    // 860. The tolerance is a quarter of that, 215: a y from 645 to 1075 passes.
    for (auto* p : rewards->activeParticles) {
        // The attractor sits 100 below the top edge of the 1920-high canvas.
        EXPECT_NEAR(p->Point().y, 860, 0.25f * 860);
        EXPECT_LT(p->CurrentScale().x, 0.3f);
    }
}

TEST_F(FlyingRewardsTest, OverlappingBurstsUseDisjointIconsAndEndOnTheirOwn) {
    MakeRewards(10);
    // The durations set the timeline: this burst ends at 0.4 s, the next one starts at 0.1 s and
    // ends at 0.9 s. The checks at 0.5 s and 1.0 s fall between the two ends and after both.
    rewards->Play({0, 0, 10}, {0, 1, 10}, 3, 0.4f);
    // A copy, because activeParticles drops these icons when their burst ends.
    std::set<AttractableParticleUI*> first(rewards->activeParticles.begin(), rewards->activeParticles.end());
    Seconds(0.1f);
    rewards->Play({0, 0, 10}, {0, 1, 10}, 4, 0.8f);
    std::set<AttractableParticleUI*> all(rewards->activeParticles.begin(), rewards->activeParticles.end());
    // A set holds no duplicates, so 3 + 4 = 7 holds only if the second burst took no icon that the
    // first still uses.
    EXPECT_EQ(all.size(), 7u);
    Seconds(0.4f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rewards->activeParticles.size(), 4u);
    for (auto* p : rewards->activeParticles)
        EXPECT_FALSE(first.count(p));
    Seconds(0.5f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(rewards->pooledParticles.size(), 10u);
}

TEST_F(FlyingRewardsTest, DeactivatingStopsTheBurstAndReenablingReturnsItsIcons) {
    MakeRewards(5);
    rewards->Play({0, 0, 10}, 5);
    Seconds(0.3f);
    rewards->gameObject()->SetActive(false);
    // Together with the 0.3 s before it this is longer than a whole burst takes, so one that kept
    // running while inactive would have reported by now.
    Seconds(1.2f);
    EXPECT_EQ(completed, 0);
    // No frame runs between this call and the checks, so the icons must be back in the pool when
    // SetActive returns.
    rewards->gameObject()->SetActive(true);
    EXPECT_EQ(rewards->pooledParticles.size(), 5u);
    EXPECT_TRUE(rewards->activeParticles.empty());
    EXPECT_EQ(ActiveObjects(), 0);
}

TEST_F(FlyingRewardsTest, ScoreTextRisesFadesAndIsDestroyedAfterItsAnimation) {
    ScoreTextSpawner* spawner = nullptr;
    {
        Scene::BuildScope build(*scene);
        spawner = scene->CreateObject("Spawner")->AddComponent<ScoreTextSpawner>();
        spawner->defaultColor = {1, 0.8f, 0, 1};
        spawner->scoreTextWorldPrefab = {"ScoreText", [](GameObject& root) {
                                             auto* st = root.AddComponent<ScoreText>();
                                             GameObject* label =
                                                 root.scene().CreateObject("Label", &root.transform());
                                             label->AddComponent<RectTransform>()->SetSizeDelta({4, 1});
                                             st->text = label->AddComponent<Text>();
                                             st->text->fontSize = 1;
                                         }};
    }
    EXPECT_EQ(ScoreTextSpawner::Instance, spawner);
    camera->transform().SetPosition({0, 5, -10});
    ScoreText* st = spawner->ShowWorldText({1, 2, 3}, "+120");
    ASSERT_NE(st, nullptr);
    // The component dies with its object, so the last check asks this Ref, which turns false on
    // destruction, and not st.
    Ref<GameObject> go(st->gameObject());
    EXPECT_EQ(st->text->text, "+120");
    EXPECT_EQ(st->text->color, spawner->defaultColor);
    EXPECT_EQ(st->transform().Parent(), &camera->transform());
    // Being a child of the camera, which stands at y = 5, does not shift the text: it keeps the
    // world height it was given.
    EXPECT_NEAR(st->transform().Position().y, 2, 1e-4f);
    Frame(29); // just short of 0.5 s
    ASSERT_TRUE(go);
    EXPECT_GT(st->transform().Position().y, 3.8f);
    EXPECT_LT(st->text->color.a, 0.1f);
    // Facing the camera (behind it and above): its forward points away from the camera in y-z.
    const glm::vec3 f = st->transform().Forward();
    // The text was placed at x = 1 and the camera is at x = 0, but the text only tilts and does
    // not turn sideways. The x part is therefore dropped before the comparison, and a dot product
    // of -1 means exactly opposite directions.
    const glm::vec3 toCamera = camera->transform().Position() - st->transform().Position();
    EXPECT_NEAR(f.x, 0, 1e-4f);
    EXPECT_NEAR(glm::dot(f, glm::normalize(glm::vec3(0, toCamera.y, toCamera.z))), -1, 1e-4f);
    Frame(2);
    EXPECT_FALSE(go); // gone with the end of its animation
}

TEST_F(FlyingRewardsTest, SnapHelpersFollowTheirTargets) {
    RectTransform* marker = nullptr;
    RectTransform* copy = nullptr;
    GameObject* thing = scene->CreateObject("Thing");
    {
        Scene::BuildScope build(*scene);
        marker = Rect("Marker", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
        marker->gameObject()->AddComponent<UISnapToObject>()->target = &thing->transform();
        copy = Rect("Copy", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
        copy->gameObject()->AddComponent<UISnapToUI>()->target = marker;
    }
    thing->transform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_NEAR(marker->AnchoredPosition().x, 0, 1e-3f);
    thing->transform().SetPosition({2, 0, 10}); // to the right of the view centre
    Frame();
    EXPECT_GT(marker->AnchoredPosition().x, 50);
    EXPECT_NEAR(marker->AnchoredPosition().y, 0, 1e-3f);
    // The marker has just jumped, so exact equality shows that the copy reads this frame's
    // position and not the previous one.
    EXPECT_EQ(copy->AnchoredPosition(), marker->AnchoredPosition());
    // Behind the camera it still gets a position and stays shown.
    thing->transform().SetPosition({2, 0, -10});
    Frame();
    EXPECT_TRUE(std::isfinite(marker->AnchoredPosition().x));
    EXPECT_TRUE(marker->gameObject()->ActiveSelf());

    // A camera moved late in the frame (as a follow or a view blend does) is seen in the same frame.
    struct LateCameraMove : Component {
        // The high order puts this move after the other components' late updates.
        LateCameraMove() { executionOrder = 10000; }
        void LateUpdate() override { transform().Translate({1, 0, 0}); }
    };
    thing->transform().SetPosition({0, 0, 10});
    camera->gameObject()->AddComponent<LateCameraMove>();
    Frame(2);
    // The expected point is computed after the frames, from where the camera now stands. A marker
    // placed before the camera's last move would be one world unit of travel behind it.
    EXPECT_NEAR(
        glm::distance(marker->AnchoredPosition(), CanvasPoint::FromWorld(thing->transform().Position())), 0,
        1e-3f);
}

TEST_F(FlyingRewardsTest, LayoutHandlersReportAndInvertedMaskTestsNotEqual) {
    RectTransform* row = Rect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* quiet = row->gameObject()->AddComponent<HorizontalLayoutGroupHandler>();
    RectTransform* item = Rect("Item", &row->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Frame(); // no subscriber: lays out all the same
    // The row is 600 wide and centred on the canvas, so its left edge, where the first item goes,
    // is at -300.
    EXPECT_NEAR(item->CanvasRect().min.x, -300, 1e-3f);
    int ready = 0;
    // Subscribed after the first layout, so only the pass that takes in Item2 is counted.
    Connection c = quiet->OnReady.Subscribe([&] { ++ready; });
    Rect("Item2", &row->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Frame();
    EXPECT_EQ(ready, 1);

    // The mask marks its area in the stencil buffer without drawing it. An ordinary child would be
    // drawn where the stencil equals 1; the inverted one must ask for the opposite and so appear
    // only outside the hole.
    Image* hole = Box("Hole", nullptr, {0, 0}, {200, 200});
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    GameObject* cover = scene->CreateObject("Cover", &hole->transform());
    cover->AddComponent<RectTransform>()->Stretch();
    auto* inverted = cover->AddComponent<InvertedMaskUI>();
    UiDrawList list;
    BuildCanvasDrawList(list);
    // Searched by source because the canvas list can hold commands of other graphics too.
    auto it = std::find_if(list.commands.begin(), list.commands.end(),
                           [&](const UiDrawCommand& d) { return d.source == inverted; });
    ASSERT_NE(it, list.commands.end());
    EXPECT_EQ(it->stencilComp, CompareFunction::NotEqual);
    EXPECT_EQ(it->stencilRef, 1);
}

} // namespace
