/*
 * Checks how anchors, pivots, offsets and the canvas scale combine into screen rects, and how a
 * moved Transform is written back into the anchored position. Expected values are worked out by
 * hand in canvas units from the centre and then scaled to pixels. Changes of screen size or scale
 * mode are followed by a frame before results are read.
 */
#include "UiTestScene.h"

namespace {

struct RectTransformTest : UiTestScene {};

void ExpectCorners(RectTransform* rt, glm::vec2 min, glm::vec2 max) {
    glm::vec2 c[4];
    // Corner 0 is the lower left and corner 2 the upper right. These two fix an unrotated rect, so
    // the other two are not compared.
    rt->GetScreenCorners(c);
    EXPECT_NEAR(c[0].x, min.x, 1e-2f);
    EXPECT_NEAR(c[0].y, min.y, 1e-2f);
    EXPECT_NEAR(c[2].x, max.x, 1e-2f);
    EXPECT_NEAR(c[2].y, max.y, 1e-2f);
}

TEST_F(RectTransformTest, NestedAnchorsAndPivotsAtTwoScreenSizes) {
    // Panel stretched with insets; a box pinned to its top-right corner; a bar stretched across the box.
    RectTransform* panel = Rect("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->SetOffsetMin({40, 100});
    panel->SetOffsetMax({-60, -200});
    RectTransform* box = Rect("Box", &panel->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    RectTransform* bar = Rect("Bar", &box->transform(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {-20, 40});

    struct Case {
        int w, h;
    };
    // The second screen has another shape than the first: its scale is 720 / 1080 = 2/3, so the
    // canvas becomes 1560 / (2/3) = 2340 high and halfH is 1170.
    for (Case c : {Case{1080, 1920}, Case{720, 1560}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Input::SetScreenSize(c.w, c.h);
        Frame();
        const float s = c.w / 1080.f; // width match
        const float halfH = c.h / s / 2;
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
        EXPECT_NEAR(canvas->Size().y, c.h / s, 1e-2f);
        auto screen = [&](glm::vec2 p) { return p * s + glm::vec2(c.w, c.h) * 0.5f; };

        ExpectCorners(panel, screen({-500, -halfH + 100}), screen({480, halfH - 200}));
        // The panel's top right corner is (480, halfH - 200). Moved by (-20, -30) it gives the
        // box's upper right corner, and the size 200 x 100 gives the lower left.
        ExpectCorners(box, screen({260, halfH - 330}), screen({460, halfH - 230}));
        EXPECT_NEAR(bar->Rect().Size().x, 180, 1e-3f);
        const float midY = halfH - 280;
        ExpectCorners(bar, screen({270, midY - 20}), screen({450, midY + 20}));
        // The pivot is the Transform's world position.
        glm::vec3 p = bar->transform().Position();
        EXPECT_NEAR(p.x, screen({270, midY}).x, 1e-2f);
        EXPECT_NEAR(p.y, screen({270, midY}).y, 1e-2f);
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRect) {
    RectTransform* rt = Rect("R", nullptr, {0, 0}, {1, 0}, {0.25f, 0}, {0, 0}, {0, 0});
    rt->SetOffsetMin({30, 50});
    rt->SetOffsetMax({-70, 250});
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(30, 50));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-70, 250));
    // The size delta is the upper offset minus the lower one: -70 - 30 = -100 and 250 - 50 = 200.
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(-100, 200));
    const UiRect r = rt->Rect();
    EXPECT_NEAR(r.Size().x, 1080 - 100, 1e-3f);
    EXPECT_NEAR(r.Size().y, 200, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformFoldsIntoAnchoredPosition) {
    RectTransform* rt = Rect("R", nullptr, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {50, 50});
    Frame();
    // The anchor is the screen's top left corner at (0, 1920), so this position becomes (300,
    // -920) as an anchored position.
    rt->transform().SetPosition({300, 1000, 0}); // screen pixels at scale 1
    Frame();
    EXPECT_NEAR(rt->AnchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 1000 - 1920, 1e-3f);
    // And the pass does not move it back.
    EXPECT_NEAR(rt->transform().Position().x, 300, 1e-3f);
}

TEST_F(RectTransformTest, ExpandModeKeepsTheReferenceAreaOnAWideScreen) {
    canvas->scaleMode = CanvasScaleMode::Expand;
    Input::SetScreenSize(1920, 1080);
    Frame();
    // Width would allow 1920 / 1080 and height 1080 / 1920 = 0.5625. The smaller one wins, which
    // makes the canvas about 3413 wide and exactly the reference 1920 high.
    EXPECT_NEAR(canvas->ScaleFactor(), 1080 / 1920.f, 1e-5f);
    EXPECT_GE(canvas->Size().x, 1080 - 1e-2f);
    EXPECT_NEAR(canvas->Size().y, 1920, 1e-2f);
}

} // namespace
