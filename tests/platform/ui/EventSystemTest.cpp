/*
 * Feeds simulated mouse and touch input to the UI event system and checks which objects are hit,
 * which handlers run in what order, and how a scroll view turns a press into a drag. The tests
 * build boxes in the fixture's scene, and small components record the callbacks as strings or
 * counts. Input takes effect through a frame, while hit tests call the event system directly and
 * need none. Points are given from the screen centre, which fits only canvas scale 1.
 */
#include "UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

#include <string>
#include <vector>

namespace {

struct EventSystemTest : UiTestScene {
    std::vector<GameObject*> hits;
    std::vector<std::string> Hits(glm::vec2 screen) {
        // The same vector goes in on every call and is not cleared here, so the exact comparisons
        // rely on RaycastAll replacing its contents.
        events->RaycastAll(screen, hits);
        std::vector<std::string> names;
        for (GameObject* g : hits)
            names.push_back(g->Name());
        return names;
    }
};

using Names = std::vector<std::string>;

struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    // Borrowed from the test; set it before the first event, because Add uses it unchecked. Two
    // recorders can share one log.
    std::vector<std::string>* log = nullptr;
    void Add(const char* what) { log->push_back(gameObject()->Name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
};

// Takes clicks but has no drag handler, so a drag that begins on it goes up to a parent that has
// one.
struct ClickOnly : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(EventSystemTest, HitsTopMostFirstAndSkipsGroupsThatDoNotBlock) {
    Image* a = Box("A", nullptr, {0, 0}, {400, 400});
    Box("C", &a->transform(), {50, 0}, {200, 200});     // child of A: drawn after A
    Image* b = Box("B", nullptr, {100, 0}, {400, 400}); // later sibling: drawn last
    // x = 60 lies in all three boxes: A spans -200 to 200, C -50 to 150 and B -100 to 300.
    const glm::vec2 p = Screen({60, 0});
    EXPECT_EQ(Hits(p), (Names{"B", "C", "A"}));

    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Hits(p), (Names{"C", "A"}));

    // A group that ignores its parents blocks again below a non-blocking one.
    auto* aGroup = a->gameObject()->AddComponent<CanvasGroup>();
    aGroup->blocksRaycasts = false;
    EXPECT_EQ(Hits(p), Names{});
    auto* cGroup = scene->Find("C")->AddComponent<CanvasGroup>();
    cGroup->ignoreParentGroups = true;
    EXPECT_EQ(Hits(p), Names{"C"});

    // Raycast targets off, disabled graphics and inactive objects are not hit.
    group->blocksRaycasts = aGroup->blocksRaycasts = true;
    // Both groups block again, so the empty result has to come from these three switches, one for
    // each box.
    b->raycastTarget = false;
    a->SetEnabled(false);
    scene->Find("C")->SetActive(false);
    EXPECT_EQ(Hits(p), Names{});
}

TEST_F(EventSystemTest, MasksClipHitsAndInvertedGraphicsAreHitOutside) {
    Image* window = Box("Window", nullptr, {0, 0}, {200, 200});
    window->gameObject()->AddComponent<Mask>();
    Box("Inside", &window->transform(), {0, 0}, {600, 600}); // overflows the mask

    struct Inverted : Image {
        UiMaterial GetModifiedMaterial(const UiMaterial& base) const override {
            UiMaterial m = base;
            // The stencil test now passes where the mask has not drawn. Hit testing has to follow
            // it, so such a graphic is hit outside the mask only.
            m.stencilComp = CompareFunction::NotEqual;
            return m;
        }
    };
    GameObject* cover = scene->CreateObject("Cover", &window->transform());
    cover->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    cover->AddComponent<Inverted>();

    // The window reaches 100 from the centre, the two large boxes 300. At 0 the mask admits Inside
    // and rejects Cover; at 250 it is the other way round, and the window itself ends before that
    // point.
    EXPECT_EQ(Hits(Screen({0, 0})), (Names{"Inside", "Window"}));
    EXPECT_EQ(Hits(Screen({250, 0})), Names{"Cover"});
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameHandler) {
    std::vector<std::string> log;
    Image* a = Box("A", nullptr, {-200, 0}, {200, 200});
    Image* b = Box("B", nullptr, {200, 0}, {200, 200});
    a->gameObject()->AddComponent<Recorder>()->log = &log;
    b->gameObject()->AddComponent<Recorder>()->log = &log;
    // The move from A to B covers 400 pixels and has to stay below the threshold, so that it
    // remains a plain press.
    events->dragThreshold = 1000; // no drags here

    MouseMove(Screen({-200, 0}));
    MouseDown(Screen({-200, 0}));
    MouseUp(Screen({-200, 0}));
    EXPECT_EQ(log, (Names{"A.enter", "A.down", "A.up", "A.click"}));

    log.clear();
    MouseDown(Screen({-200, 0}));
    MouseMove(Screen({200, 0}));
    MouseUp(Screen({200, 0}));
    // The up goes to the pressed object; no click anywhere.
    EXPECT_EQ(log, (Names{"A.down", "A.exit", "B.enter", "A.up"}));
}

TEST_F(EventSystemTest, TouchEntersOnPressAndExitsOnRelease) {
    std::vector<std::string> log;
    Image* a = Box("A", nullptr, {0, 0}, {200, 200});
    a->gameObject()->AddComponent<Recorder>()->log = &log;
    const glm::vec2 p = Screen({0, 0});
    Input::QueueTouch(3, TouchPhase::Began, p.x, p.y);
    Frame();
    EXPECT_EQ(events->Pointer().pointerId, 3);
    Input::QueueTouch(3, TouchPhase::Ended, p.x, p.y);
    Frame();
    // A finger cannot hover, so the exit follows the click on release, while the mouse log above
    // ends with the click.
    EXPECT_EQ(log, (Names{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, DragBubblesToTheScrollViewAndCancelsTheClick) {
    // Viewport 400 high, content 1000 high hanging from its top edge.
    Image* view = Box("View", nullptr, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content =
        Rect("Content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->content = content;
    scroll->inertia = false;
    Image* item = Box("Item", &content->transform(), {0, 0}, {300, 300});
    item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The item's centre is 150 below the content's top and it is 300 high, so it spans 200 down to
    // -100 from the screen centre and covers the press point at 100.
    item->rectTransform()->SetAnchoredPosition({0, -150});
    auto* click = item->gameObject()->AddComponent<ClickOnly>();
    Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    const glm::vec2 start = Screen({0, 100});
    MouseDown(start);
    EXPECT_EQ(events->Pressed(), item->gameObject());
    MouseMove(start + glm::vec2(0, 5)); // below the threshold: nothing moves
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-4f);
    // The distance counts from the press point, so the content moves the full 120 and not the 115
    // since the last move. Starting the drag also drops the pressed object, which is why the
    // release gives no click.
    MouseMove(start + glm::vec2(0, 120));
    EXPECT_EQ(events->Dragged(), view->gameObject());
    EXPECT_EQ(events->Pressed(), nullptr);
    EXPECT_NEAR(content->AnchoredPosition().y, 120, 1e-3f);
    MouseUp(start + glm::vec2(0, 120));
    EXPECT_EQ(click->clicks, 0);
    // 1000 of content in a 400 high viewport leaves 600 to scroll; 120 of that gives 1 - 0.2 =
    // 0.8, with 1 at the top.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 120.f / 600, 1e-4f);

    // Clamped at the bottom however far it is dragged.
    MouseDown(start);
    MouseMove(start + glm::vec2(0, 2000));
    MouseUp(start + glm::vec2(0, 2000));
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);

    // A plain tap still clicks.
    MouseDown(Screen({0, 0}));
    MouseUp(Screen({0, 0}));
    EXPECT_EQ(click->clicks, 0); // the item scrolled away: the tap hits the content area below it
    scroll->SetVerticalNormalizedPosition(1);
    Frame();
    MouseDown(start);
    MouseUp(start);
    EXPECT_EQ(click->clicks, 1);
}

TEST_F(EventSystemTest, InertiaGlidesAfterReleaseAndDecays) {
    Image* view = Box("View", nullptr, {0, 0}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content =
        Rect("Content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 5000});
    scroll->content = content;
    const glm::vec2 start = Screen({0, 0});
    MouseDown(start);
    // 20 pixels a frame at 60 frames a second is 1200 per second, far above the 100 checked after
    // the release.
    for (int i = 1; i <= 6; ++i)
        MouseMove(start + glm::vec2(0, 20 * i));
    const float atRelease = content->AnchoredPosition().y;
    MouseUp(start + glm::vec2(0, 120));
    EXPECT_GT(scroll->velocity, 100);
    Seconds(0.5f);
    const float later = content->AnchoredPosition().y;
    EXPECT_GT(later, atRelease + 50);
    const float v = scroll->velocity;
    Seconds(0.5f);
    EXPECT_LT(scroll->velocity, v * 0.5f); // 0.135 per second: about 0.37 per half second
    Seconds(10);
    // Decay by a factor would leave a tiny remainder after ten seconds, so the exact zero needs a
    // cut-off for small speeds.
    EXPECT_EQ(scroll->velocity, 0);
}

TEST_F(EventSystemTest, SwitchedOffDeliversNothing) {
    std::vector<std::string> log;
    Image* a = Box("A", nullptr, {0, 0}, {200, 200});
    a->gameObject()->AddComponent<Recorder>()->log = &log;
    // This stops the delivery of input but not RaycastAll, which the test calls itself.
    events->SetEnabled(false);
    MouseDown(Screen({0, 0}));
    MouseUp(Screen({0, 0}));
    EXPECT_TRUE(log.empty());
    // Hit tests still answer.
    EXPECT_EQ(Hits(Screen({0, 0})), Names{"A"});
    // The raycaster's switch removes the canvas from hit tests.
    canvas->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Hits(Screen({0, 0})), Names{});
}

} // namespace
