/*
 * Turns small UI scenes into flat draw lists and checks the commands' order, stencil state,
 * colours and geometry. In the canvas list a parent comes before its children, and a mask's push
 * and pop enclose what it clips; a text command points into the list's shared glyph array.
 * Graphics outside a canvas go to a separate world list. Expected canvas positions are measured
 * from the screen centre, (540, 960).
 */
#include "UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

struct DrawListTest : UiTestScene {
    // A build replaces the old contents, so one list can be built again after the scene changes.
    UiDrawList list;
};

TEST_F(DrawListTest, HierarchyOrderGroupAlphaAndMasks) {
    Image* back = Box("Back", nullptr, {0, 0}, {400, 400});
    back->color = {1, 0, 0, 0.5f};
    back->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* clip = Box("Clip", &back->transform(), {0, 0}, {200, 200});
    clip->sprite = Sprite::Circle();
    clip->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* inner = Box("Inner", &clip->transform(), {0, 0}, {300, 300});
    Image* hidden = Box("Hidden", nullptr, {0, 0}, {10, 10});
    hidden->color.a = 0;
    Image* front = Box("Front", nullptr, {0, 0}, {100, 100});

    BuildCanvasDrawList(list);
    // Back, the push for Clip, Inner, the pop for Clip, and Front; Hidden has alpha 0 and yields
    // nothing.
    ASSERT_EQ(list.commands.size(), 5u);
    const auto& c = list.commands;
    EXPECT_EQ(c[0].source, back);
    // 0.5 from its own colour times 0.5 from the group on the same object.
    EXPECT_FLOAT_EQ(c[0].color.a, 0.25f);
    EXPECT_EQ(c[1].kind, UiDrawKind::StencilPush);
    EXPECT_EQ(c[1].source, clip);
    EXPECT_EQ(c[1].sprite, SpriteKind::Circle);
    EXPECT_FALSE(c[1].colorWrite);
    // The push tests against depth 0, outside the mask; Inner below tests against 1, the depth
    // inside it.
    EXPECT_EQ(c[1].stencilComp, CompareFunction::Equal);
    EXPECT_EQ(c[1].stencilRef, 0);
    EXPECT_EQ(c[2].source, inner);
    EXPECT_EQ(c[2].stencilComp, CompareFunction::Equal);
    EXPECT_EQ(c[2].stencilRef, 1);
    EXPECT_FLOAT_EQ(c[2].color.a, 0.5f); // the group's alpha reaches the grandchild
    EXPECT_EQ(c[3].kind, UiDrawKind::StencilPop);
    EXPECT_EQ(c[3].stencilRef, 1);
    EXPECT_EQ(c[4].source, front); // the transparent one is left out
    EXPECT_EQ(c[4].stencilComp, CompareFunction::Always);
    // Screen corners: bottom-left first, clockwise.
    EXPECT_EQ(glm::vec2(c[4].corners[0]), glm::vec2(490, 910));
    EXPECT_EQ(glm::vec2(c[4].corners[1]), glm::vec2(490, 1010));
    EXPECT_EQ(glm::vec2(c[4].corners[2]), glm::vec2(590, 1010));
}

TEST_F(DrawListTest, LinearFillsAreCutAndAspectIsKept) {
    Image* bar = Box("Bar", nullptr, {0, 0}, {400, 100});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 1; // from the right
    bar->fillAmount = 0.25f;
    Image* dot = Box("Dot", nullptr, {0, 0}, {400, 100});
    dot->sprite = Sprite::Circle();
    dot->preserveAspect = true;

    BuildCanvasDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    const UiDrawCommand& f = list.commands[0];
    // The whole bar spans 340 to 740. A quarter filled from the right keeps 640 to 740, and the
    // UVs are cut to match, 0.75 to 1, while localSize stays that of the whole bar.
    EXPECT_FLOAT_EQ(f.corners[0].x, 540 + 100);
    EXPECT_FLOAT_EQ(f.corners[2].x, 540 + 200);
    EXPECT_FLOAT_EQ(f.uvMin.x, 0.75f);
    EXPECT_FLOAT_EQ(f.uvMax.x, 1);
    EXPECT_EQ(f.localSize, glm::vec2(400, 100));
    const UiDrawCommand& d = list.commands[1];
    // The circle is as wide as it is high, so the shorter side decides: 400 by 100 becomes 100 by
    // 100, centred.
    EXPECT_EQ(d.localSize, glm::vec2(100, 100));
    EXPECT_FLOAT_EQ(d.corners[0].x, 540 - 50);

    bar->fillAmount = 0;
    BuildCanvasDrawList(list);
    // An empty fill drops the bar's command and leaves the dot alone.
    EXPECT_EQ(list.commands.size(), 1u);
}

TEST_F(DrawListTest, TextsBecomeGlyphQuadsInsideTheirRect) {
    RectTransform* rt = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    Text* label = rt->gameObject()->AddComponent<Text>();
    label->SetText("等级 7");
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {0, 0, 1, 1};
    BuildCanvasDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const UiDrawCommand& c = list.commands[0];
    EXPECT_EQ(c.kind, UiDrawKind::Text);
    EXPECT_EQ(c.color, label->color);
    ASSERT_EQ(c.glyphCount, 3u); // the space draws nothing
    float minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = c.glyphBegin; i < c.glyphBegin + c.glyphCount; ++i) {
        const UiGlyphQuad& q = list.glyphs[i];
        minX = std::min(minX, q.corners[0].x);
        maxX = std::max(maxX, q.corners[2].x);
        EXPECT_GT(q.corners[0].y, 960 - 100);
        EXPECT_LT(q.corners[1].y, 960 + 100);
    }
    // Ink need not sit evenly within a glyph's advance, so its middle may lie a little off 540.
    EXPECT_NEAR((minX + maxX) / 2, 540, 20); // centred
}

TEST_F(DrawListTest, GraphicsOutsideCanvasesGoToTheWorldList) {
    GameObject* label = scene->CreateObject("Label");
    label->transform().SetPosition({0, 2, 5});
    label->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
    label->AddComponent<Image>();
    Box("OnCanvas", nullptr, {0, 0}, {10, 10});
    Frame();
    BuildWorldDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    // A size of 2 by 1 around (0, 2) gives x from -1 to 1 and y from 1.5 to 2.5, with the object's
    // z of 5 kept.
    EXPECT_EQ(list.commands[0].corners[0], glm::vec3(-1, 1.5f, 5));
    EXPECT_EQ(list.commands[0].corners[2], glm::vec3(1, 2.5f, 5));
}

} // namespace
