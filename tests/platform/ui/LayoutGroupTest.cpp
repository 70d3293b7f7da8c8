/*
 * Checks where vertical and horizontal layout groups put their children, and when a group reports
 * that a layout is done. Build makes a padded column with three children of fixed sizes; a test
 * then sets the column's flags, runs a frame so that the layout takes place, and compares rects in
 * canvas space. Flags have to be set after Build, which creates the column, and before the frame
 * whose result is read.
 */
#include "UiTestScene.h"

#include "platform/ui/LayoutGroup.h"

namespace {

struct CountingColumn : VerticalLayoutGroup {
    int done = 0;
    void OnLayoutDone() override { ++done; }
};

struct LayoutGroupTest : UiTestScene {
    // A 600 x 1000 column with three children of different sizes.
    CountingColumn* column = nullptr;
    RectTransform* kids[3]{};
    void Build() {
        RectTransform* rt =
            Rect("Column", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 1000});
        column = rt->gameObject()->AddComponent<CountingColumn>();
        // In the order left, right, top, bottom. The 600 x 1000 column keeps an inner area of 570
        // x 930.
        column->padding = {10, 20, 30, 40};
        column->spacing = 15;
        const glm::vec2 sizes[3] = {{100, 100}, {200, 50}, {300, 150}};
        for (int i = 0; i < 3; ++i)
            kids[i] = Rect("Kid" + std::to_string(i), &rt->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                           {0.5f, 0.5f}, {0, 0}, sizes[i]);
    }
    // Canvas-space bounds of a child (the column is centred on the canvas).
    static UiRect Bounds(RectTransform* rt) { return rt->CanvasRect(); }
};

TEST_F(LayoutGroupTest, StacksChildrenDownFromTheTopWithPaddingAndSpacing) {
    Build();
    column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperCenter;
    Frame();
    // Inner area: x -290..280, y -460..470 (top padding 30, bottom 40).
    float top = 470;
    const float heights[3] = {100, 50, 150}, widths[3] = {100, 200, 300};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UiRect b = Bounds(kids[i]);
        EXPECT_NEAR(b.max.y, top, 1e-3f);
        EXPECT_NEAR(b.min.y, top - heights[i], 1e-3f);
        EXPECT_NEAR(b.Center().x, -5, 1e-3f); // centre of the padded area
        EXPECT_NEAR(b.Size().x, widths[i], 1e-3f);
        top -= heights[i] + 15;
    }
}

TEST_F(LayoutGroupTest, ControlledChildrenFillAndShareTheSpace) {
    Build();
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandHeight = true;
    Frame();
    // Two gaps of 15 leave 900 of the 930, so each child becomes 300 high whatever its own size
    // was. The tops then lie at 470, 155 and -160.
    const float share = (930 - 2 * 15) / 3.f;
    for (int i = 0; i < 3; ++i) {
        UiRect b = Bounds(kids[i]);
        EXPECT_NEAR(b.Size().x, 570, 1e-3f);
        EXPECT_NEAR(b.Size().y, share, 1e-3f);
        EXPECT_NEAR(b.max.y, 470 - i * (share + 15), 1e-3f);
    }
}

TEST_F(LayoutGroupTest, BottomAlignmentAndExpandedSlots) {
    Build();
    column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::LowerRight;
    Frame();
    EXPECT_NEAR(Bounds(kids[2]).min.y, -460, 1e-3f);
    EXPECT_NEAR(Bounds(kids[2]).max.x, 280, 1e-3f);
    EXPECT_NEAR(Bounds(kids[0]).max.y, -460 + 300 + 2 * 15, 1e-3f); // stacked up from the bottom

    // Expand without control: equal slots, each child aligned at its slot's bottom.
    column->childForceExpandHeight = true;
    Frame();
    // The children take 300 and the gaps 30, so 600 is free and each slot gets 200 on top of its
    // child's height. The first slot is 300 high and ends at 170, where the first child's bottom
    // edge sits.
    const float slot = (930 - 30 - 300) / 3.f; // free space shared
    EXPECT_NEAR(Bounds(kids[0]).min.y, 470 - (100 + slot), 1e-3f);
}

TEST_F(LayoutGroupTest, LayoutDoneOnlyWhenSomethingMoved) {
    Build();
    Frame();
    EXPECT_EQ(column->done, 1);
    Frame(3);
    EXPECT_EQ(column->done, 1);
    // An inactive child gives up its place, so the others move and the hook runs once more. The
    // three idle frames before this added nothing.
    kids[1]->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(column->done, 2);
    kids[0]->SetSizeDelta({100, 300});
    Frame();
    EXPECT_EQ(column->done, 3);
}

TEST_F(LayoutGroupTest, RowPlacesChildrenLeftToRight) {
    RectTransform* rt = Rect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
    auto* row = rt->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childForceExpandWidth = false;
    row->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = Rect("A", &rt->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
    // The pivots differ on purpose: A's is its lower left corner, B's its upper right. The row has
    // to place edges, not pivots, so B starts at -500 + 100 + 10 = -390 and its pivot lies 200
    // further right.
    RectTransform* b = Rect("B", &rt->transform(), {0, 0}, {0, 0}, {1, 1}, {0, 0}, {200, 80});
    Frame();
    EXPECT_NEAR(a->CanvasRect().min.x, -500, 1e-3f);
    EXPECT_NEAR(b->CanvasRect().min.x, -390, 1e-3f);
    EXPECT_NEAR(b->CanvasRect().Center().y, 0, 1e-3f);
    // The local position is already written when the hook runs (readers of child positions).
    EXPECT_NEAR(b->transform().LocalPosition().x, -390 + 200, 1e-3f);
}

} // namespace
