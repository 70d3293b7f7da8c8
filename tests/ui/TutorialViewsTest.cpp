// The tutorial overlay and its hints in the game's own scene: fades that reverse, the cover that
// stays when shown again mid-fade, hints that close on a press on the scene only, and the paths the
// fingers follow.
#include "../core/LevelControllerFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/widgets/UI.h"
#include "ui/windows/GameOverWindow.h"
#include "ui/windows/HUD.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/TutorialView.h"
#include "ui/windows/TutorialWindow.h"

#include <cmath>
#include <functional>

namespace {

// Runs on the level controller's own scene and takes the overlay from the controller, so the tests
// use the views as the game wires them. Each test starts with the overlay shown and its cover
// already faded out.
class TutorialViewsTest : public leveltest::LevelControllerTest {
protected:
    void SetUp() override {
        LevelControllerTest::SetUp();
        Build();
        tw = dynamic_cast<TutorialWindow*>(controller->tutorialOverlay);
        ASSERT_NE(tw, nullptr);
        tw->Show(); // as the tutorial's first step: the overlay without its cover
        tw->HideCover();
        // Half a second lets the cover's fade-out finish; the cover test relies on finding it
        // inactive.
        Frames(30);
    }
    // A view without a canvas group gives -1, which fails a comparison with 0 or 1 instead of
    // dereferencing null.
    float Alpha(const TutorialView* v) const { return v->canvasGroup ? v->canvasGroup->alpha : -1; }

    TutorialWindow* tw = nullptr;
};

TEST_F(TutorialViewsTest, HideTapThenShowTapScreenFadesBackInAtTheNewPlace) {
    TutorialViewTap* tap = tw->tutorialViewTap;
    tw->ShowTapScreen({0, -100, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(Alpha(tap), 1);
    EXPECT_TRUE(tap->IsPlaying());
    tw->HideTap();
    // Three frames are 0.05 s, so the second show arrives while the fade-out is still running.
    Frames(3);
    tw->ShowTapScreen({200, 300, 0}); // the fade-out must not deactivate it afterwards
    Frames(30);
    EXPECT_TRUE(tap->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(tap), 1);
    EXPECT_EQ(glm::vec2(tap->transform().LocalPosition()), glm::vec2(200, 300));
    tw->HideTap();
    Frames(30);
    EXPECT_FALSE(tap->gameObject()->ActiveSelf());
    EXPECT_FALSE(tap->IsPlaying());
    EXPECT_TRUE(tap->IsHidden());
}

TEST_F(TutorialViewsTest, ShowCoverDuringHideCoverKeepsTheCover) {
    EXPECT_FALSE(tw->coverCanvasGroup->gameObject()->ActiveSelf());
    // The cover's group holds a plain cover, which gives way while the container mask is shown.
    // The test follows both: the group's fade, and which cover is active inside it.
    tw->ShowCover();
    tw->ShowContainerMask();
    Frames(30);
    EXPECT_FLOAT_EQ(tw->coverCanvasGroup->alpha, 1);
    EXPECT_FALSE(tw->plainCover->gameObject()->ActiveSelf()); // the cut-out's own cover shows
    tw->HideCover();
    // Only 0.1 s into the fade-out. The new show has to cancel the deactivation waiting at its
    // end, or the cover would be inactive 30 frames later.
    Frames(6);
    tw->ShowCover();
    Frames(30);
    EXPECT_TRUE(tw->coverCanvasGroup->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(tw->coverCanvasGroup->alpha, 1);
    // Checked without a frame in between: the plain cover returns at once, not through a fade.
    tw->HideContainerMask();
    EXPECT_TRUE(tw->plainCover->gameObject()->ActiveSelf());
    tw->HideCover();
    Frames(30);
    EXPECT_FALSE(tw->coverCanvasGroup->gameObject()->ActiveSelf());
}

TEST_F(TutorialViewsTest, AnAutoClosingHintHidesAtAPressOnTheSceneButNotOnTheInterface) {
    TutorialViewTap* tap = tw->tutorialViewTap;
    tap->autoClose = true;
    tw->ShowTapScreen({0, 0, 0});
    Frames(20);
    // A press on a button belongs to the interface, so the hint stays although autoClose is set.
    Tap(play::Centre(*HUD::Instance->backButton));
    EXPECT_FALSE(tap->IsHidden());
    // Press and release go into different frames, and the 30 frames that follow let the fade-out
    // reach its deactivation.
    Input::QueueMouseButton(0, true, 540, 400); // the floor in front of the line
    Frames(1);
    Input::QueueMouseButton(0, false, 540, 400);
    Frames(30);
    EXPECT_TRUE(tap->IsHidden());
    EXPECT_FALSE(tap->gameObject()->ActiveSelf());
}

// One loop lasts twice duration. The finger moves from (10, 10) to the origin in the first half
// and back in the second; the splash grows and shrinks again within that second half.
TEST_F(TutorialViewsTest, TheTapFingerPressesAndLiftsWhileTheSplashGrowsOnTheLift) {
    TutorialViewTap* tap = tw->tutorialViewTap;
    tw->ShowTapScreen({0, 0, 0});
    const float d = tap->duration;
    // Takes the time to add since the last call, not the time since the start: the four calls read
    // the loop at 0, d, 1.5 d and 2 d. With 0 no frame runs, so the first reading is the state
    // right after the show.
    const auto at = [&](float seconds) {
        Frames(static_cast<int>(std::lround(seconds * 60)));
        return std::pair{glm::vec2(tap->finger->LocalPosition()),
                         tap->clickSplash->transform().LocalScale().x};
    };
    auto [p0, s0] = at(0);
    EXPECT_EQ(p0, glm::vec2(10, 10));
    EXPECT_EQ(s0, 0);
    auto [p1, s1] = at(d); // pressed: at the origin, the splash not yet grown
    // The tolerance of one unit allows for the reading falling on a whole frame beside the exact
    // moment.
    EXPECT_NEAR(glm::length(p1), 0, 1.f);
    EXPECT_NEAR(s1, 0, 0.1f);
    auto [p2, s2] = at(d * 0.5f); // lifting halfway, the splash at its largest
    EXPECT_NEAR(p2.x, 5, 1.f);
    EXPECT_NEAR(s2, tap->circleScaleMultiplier, 0.1f);
    auto [p3, s3] = at(d * 0.5f); // lifted, and over again
    EXPECT_NEAR(p3.x, 10, 1.f);
    EXPECT_NEAR(s3, 0, 0.1f);
}

TEST(TutorialPaths, CatmullRomPassesThroughEveryPointInEqualShares) {
    const std::vector<glm::vec3> pts{{0, 0, 0}, {100, 50, 0}, {200, 0, 0}, {300, 80, 0}};
    for (size_t i = 0; i < pts.size(); ++i) {
        // Four points make three segments of equal share, so point i lies at i / 3: the second at
        // 0.333, the last at 1.
        const glm::vec3 p = CatmullRomPoint(pts, static_cast<float>(i) / 3.f);
        EXPECT_NEAR(glm::distance(p, pts[i]), 0, 1e-3f) << i;
    }
    // With a single point the position does not depend on the fraction, and an empty list gives
    // the origin.
    EXPECT_EQ(CatmullRomPoint({{5, 5, 0}}, 0.7f), glm::vec3(5, 5, 0));
    EXPECT_EQ(CatmullRomPoint({}, 0.7f), glm::vec3(0));
}

// The path hints on points (0, 0), (100, 0), (100, 100) with a stroke of 1 s: where the finger is
// after each span of time, frame by frame from Play.
struct PathCase {
    const char* name;
    // Returns the common base pointer, so that one loop can drive three different component types.
    std::function<TutorialPathView*(GameObject*)> add;
    std::vector<std::pair<float, glm::vec2>> fingerAt; // seconds since Play → local position
};

TEST_F(TutorialViewsTest, ThePathHintsLoopTheirFingerAlongTheirPoints) {
    // Cut and slide ignore the middle point: halfway through the stroke they are at (50, 50), on
    // the straight line from first to last. Move does pass it, at (100, 0) after 0.5 s, since each
    // of its two segments takes half the stroke. The cut's last entry adds 0.01 s for the jump
    // back, then a quarter of the next stroke, which gives (25, 25).
    const std::vector<PathCase> cases = {
        {"cut: first to last in a stroke, then a jump back",
         [](GameObject* go) { return go->AddComponent<TutorialViewCut>(); },
         {{0, {0, 0}}, {0.5f, {50, 50}}, {1, {100, 100}}, {1.01f + 0.25f, {25, 25}}}},
        {"slide: first to last and back, back and forth",
         [](GameObject* go) { return go->AddComponent<TutorialViewSlideHorizontal>(); },
         {{0.25f, {25, 25}}, {1, {100, 100}}, {1.25f, {75, 75}}, {2, {0, 0}}, {2.5f, {50, 50}}}},
        {"move: a smooth path through every point, then again",
         [](GameObject* go) { return go->AddComponent<TutorialViewMove>(); },
         {{0, {0, 0}}, {0.5f, {100, 0}}, {1, {100, 100}}, {1.5f, {100, 0}}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialPathView* view = nullptr;
        {
            // The block closes the build scope before the path is read; by then the view must have
            // collected its three points.
            Scene::BuildScope build(*scene);
            GameObject* go = scene->CreateObject(c.name);
            // Placed away from the origin, so that points taken in the parent's space instead of
            // the view's would put the finger visibly wrong.
            go->transform().SetLocalPosition({300, 400, 0});
            view = c.add(go);
            // Off, so that the clock starts at the Play below and the listed times count from
            // there.
            view->autoPlay = false;
            for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(100, 0, 0), glm::vec3(100, 100, 0)}) {
                GameObject* point = scene->CreateObject("Point", &go->transform());
                point->transform().SetLocalPosition(p);
                view->points.push_back(&point->transform());
            }
            view->finger = &scene->CreateObject("Finger", &go->transform())->transform();
        }
        ASSERT_EQ(view->path.size(), 3u) << "the points in the view's own space";
        view->Play();
        EXPECT_TRUE(view->IsPlaying());
        float now = 0;
        for (const auto& [seconds, expected] : c.fingerAt) {
            // The listed times are absolute, so only the difference to the previous one is run, in
            // whole frames. From 1 to 1.26 s that is 15.6, rounded to 16; the tolerance of 3 units
            // below absorbs such rounding.
            Frames(static_cast<int>(std::lround((seconds - now) * 60)));
            now = seconds;
            const glm::vec2 at(view->finger->LocalPosition());
            EXPECT_NEAR(glm::distance(at, expected), 0, 3.f)
                << "at " << seconds << " s: (" << at.x << ", " << at.y << ")";
        }
        view->Stop();
        EXPECT_FALSE(view->IsPlaying());
        // Stop leaves the finger where it is: ten more frames must neither move it nor send it
        // back to the start.
        const glm::vec3 stopped = view->finger->LocalPosition();
        Frames(10);
        EXPECT_EQ(view->finger->LocalPosition(), stopped);
    }
}

TEST_F(TutorialViewsTest, TheLoaderTurnsAFullClockwiseTurnPerCycle) {
    LoadingWindow* w = LoadingWindow::Instance;
    w->OpenNow();
    Transform& spinner = w->loader.rectTransform->transform();
    const float cycle = w->loader.cycleDuraration; // 0.2 s = 12 frames
    Frames(3);                                     // a quarter turn
    const glm::vec3 quarter = spinner.LocalEulerAngles();
    // Euler angles are read as 0 to 360, so a clockwise quarter shows as 270. With a cycle of 0.2
    // s, 3 frames are 0.05 s, which is one quarter: 360 - 90 = 270.
    EXPECT_NEAR(quarter.z, 360 - 90 * (3 / 60.f) / (cycle / 4), 1.f); // clockwise: towards -90
    Frames(12);
    EXPECT_NEAR(spinner.LocalEulerAngles().z, quarter.z, 1.f); // one cycle later, the same place
    w->CloseNow();
    // Read after the close, so that five more frames would reveal a spinner still turning behind a
    // closed window.
    const glm::vec3 stopped = spinner.LocalEulerAngles();
    Frames(5);
    EXPECT_EQ(spinner.LocalEulerAngles(), stopped);
}

TEST_F(TutorialViewsTest, TheGameOverNextButtonClosesItAndNoVideoHidesContinue) {
    GameOverWindow* w = GameOverWindow::Instance;
    w->SetNoVideo();
    EXPECT_FALSE(w->continueButton->gameObject()->ActiveSelf());
    w->SetVideo();
    EXPECT_TRUE(w->continueButton->gameObject()->ActiveSelf());
    w->OpenAnimated();
    Frames(30);
    // Opening the window also switches on the shared dimmer; the button has to undo both, as the
    // checks after the tap show.
    EXPECT_TRUE(UI::Instance->IsDimmed());
    Tap(play::Centre(*w->nextButton));
    Frames(29);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(w->gameObject()->ActiveSelf());
    EXPECT_FALSE(UI::Instance->IsDimmed());
}

} // namespace
