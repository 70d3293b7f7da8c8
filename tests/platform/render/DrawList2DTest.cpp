/*
 * Checks the geometry and draw commands that 2D and world quad lists produce, without drawing
 * anything. The tests add images, masks or glyphs to a list and then read back its vertices,
 * indices and commands. Area stands in for comparing exact vertices, so an image may be cut into
 * triangles in any way that covers the right amount. The command checks are about batching: which
 * state changes start a new command and which are carried by the vertices.
 */
#include "platform/render/DrawList2D.h"
#include "platform/render/GeneratedSprites.h"
#include "platform/render/RenderFrame.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Adds up triangle areas as half the cross product of two edges. Taking the absolute value makes
// winding irrelevant, and triangles that overlap count twice, so a doubled piece shows up as too
// much area.
float Area(const DrawList2D& list, size_t firstIndex = 0) {
    float a = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // Written as i + 2 < size because size - 2 would wrap around on an empty list, where the
    // result has to be 0.
    for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
        const glm::vec2 p = v[idx[i]].position, q = v[idx[i + 1]].position, r = v[idx[i + 2]].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST(DrawList2D, ImageTypesCoverTheRightArea) {
    const auto panel = GeneratedSprites::Get("RoundedRectSmall"); // 48 px, borders 18
    ASSERT_TRUE(panel);
    // Without its centre the sliced image loses (200 - 36) * (100 - 36) = 10496, leaving 9504. The
    // partial radial cases use quarters and halves, where the area is the same share of the rect
    // as the fill amount: 0.75 of 20000 is 15000. Radial 90 sets no amount and is expected to be
    // full.
    const struct {
        const char* name;
        ImageDraw draw;
        float area; // of a 200 × 100 rect
    } cases[] = {
        {"simple", {.rect = {0, 0, 200, 100}}, 20000},
        {"sliced keeps the whole rect",
         {.rect = {0, 0, 200, 100}, .sprite = panel, .type = ImageDrawType::Sliced},
         20000},
        {"sliced without centre",
         {.rect = {0, 0, 200, 100}, .sprite = panel, .type = ImageDrawType::Sliced, .fillCenter = false},
         20000 - 164 * 64},
        {"horizontal fill 30 %",
         {.rect = {0, 0, 200, 100},
          .type = ImageDrawType::Filled,
          .fillMethod = ImageFillMethod::Horizontal,
          .fillAmount = 0.3f},
         6000},
        {"radial 360 a quarter",
         {.rect = {0, 0, 200, 100},
          .type = ImageDrawType::Filled,
          .fillMethod = ImageFillMethod::Radial360,
          .fillAmount = 0.25f},
         5000},
        {"radial 360 three quarters",
         {.rect = {0, 0, 200, 100},
          .type = ImageDrawType::Filled,
          .fillMethod = ImageFillMethod::Radial360,
          .fillAmount = 0.75f},
         15000},
        {"radial 90 full",
         {.rect = {0, 0, 200, 100}, .type = ImageDrawType::Filled, .fillMethod = ImageFillMethod::Radial90},
         20000},
        {"radial 180 half",
         {.rect = {0, 0, 200, 100},
          .type = ImageDrawType::Filled,
          .fillMethod = ImageFillMethod::Radial180,
          .fillAmount = 0.5f},
         10000},
        {"empty fill", {.rect = {0, 0, 200, 100}, .type = ImageDrawType::Filled, .fillAmount = 0}, 0},
        {"zero-size rect", {.rect = {0, 0, 0, 100}}, 0},
    };
    for (const auto& c : cases) {
        DrawList2D list;
        list.AddImage(c.draw);
        EXPECT_NEAR(Area(list), c.area, 1.f) << c.name;
    }
}

TEST(DrawList2D, MasksNestTheStencilAndInvertedMasksTestNotEqual) {
    DrawList2D list;
    const auto atlas = GeneratedSprites::Atlas();
    ImageDraw shape{.rect = {0, 0, 50, 50}, .sprite = GeneratedSprites::Get("Circle")};
    list.AddImage({.rect = {0, 0, 10, 10}, .sprite = GeneratedSprites::White()});
    // Images added from here to BeginMaskContent form the mask itself; those from there to EndMask
    // are tested against it.
    list.BeginMask(false);
    list.AddImage(shape);
    list.BeginMaskContent();
    list.AddImage({.rect = {0, 0, 100, 100}, .sprite = GeneratedSprites::White()});
    list.AddImage({.rect = {0, 0, 100, 100},
                   .sprite = GeneratedSprites::White(),
                   .stencilComp = StencilCompare::NotEqual});
    list.EndMask();
    list.AddImage({.rect = {0, 0, 10, 10}, .sprite = GeneratedSprites::White()});

    const auto& cmds = list.Commands();
    // Five images give six commands, because EndMask adds one of its own to undo the mark. ASSERT
    // keeps the indexing below in range.
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].stencil.compare, StencilCompare::Disabled);
    EXPECT_EQ(cmds[1].stencil.op, Stencil2D::Op::Increment);
    EXPECT_FALSE(cmds[1].stencil.colorWrite) << "a hidden mask graphic";
    EXPECT_EQ(cmds[2].stencil.compare, StencilCompare::Equal);
    // One open mask means a reference value of 1.
    EXPECT_EQ(cmds[2].stencil.ref, 1);
    EXPECT_EQ(cmds[3].stencil.compare, StencilCompare::NotEqual);
    EXPECT_EQ(cmds[3].stencil.ref, 1);
    EXPECT_EQ(cmds[4].stencil.op, Stencil2D::Op::Decrement) << "the mask takes its mark back";
    // Both commands start at the same index, so the undo draws the mask's own geometry again and
    // clears the pixels it had marked.
    EXPECT_EQ(cmds[4].firstIndex, cmds[1].firstIndex);
    EXPECT_EQ(cmds[5].stencil.compare, StencilCompare::Disabled);
    EXPECT_EQ(list.MaskDepth(), 0);
    // With one texture throughout, the splits above come from stencil state alone.
    for (const auto& c : cmds)
        EXPECT_EQ(c.texture, atlas) << "generated sprites share one atlas";
}

TEST(DrawList2D, GroupAlphaMultiplies) {
    DrawList2D list;
    list.PushAlpha(0.5f);
    list.PushAlpha(0.5f);
    list.AddImage({.rect = {0, 0, 10, 10}, .color = {1, 1, 1, 0.8f}});
    list.PopAlpha();
    list.AddImage({.rect = {0, 0, 10, 10}});
    list.PopAlpha();
    // Both groups apply to the first image: 0.5 * 0.5 * 0.8 = 0.2. After one pop the second keeps
    // 0.5. Each image has four vertices, so the second begins at index 4.
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(list.Vertices()[4].color.a, 0.5f);
}

// Labels are an image with a text over it: both lists keep them in one call while only one image
// texture and one glyph atlas are in play, and each vertex says which of them it samples.
TEST(QuadLists, ImagesAndGlyphsShareACallUntilASecondTextureComesIn) {
    const auto atlas = std::make_shared<Bitmap>(4, 4, Bitmap::Format::Rgba8);
    const auto glyphs = std::make_shared<Bitmap>(4, 4, Bitmap::Format::Rgba8);
    const auto other = std::make_shared<Bitmap>(4, 4, Bitmap::Format::Rgba8);
    const SdfParams sdf{0.5f, 0.1f};
    const glm::vec2 c2[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec3 c3[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    DrawList2D ui;
    WorldQuadList world;
    // Feeds the same quad to both lists. The 2D list has separate calls for glyphs and images,
    // chosen by whether the SDF parameters are active, while the world list takes the parameters
    // with every quad.
    const auto add = [&](const std::shared_ptr<const Bitmap>& texture, SdfParams s) {
        if (s.Active())
            ui.AddGlyph(c2, {0, 0, 1, 1}, glm::vec4(1), texture, s);
        else
            ui.AddQuad(c2, {0, 0, 1, 1}, glm::vec4(1), texture);
        world.AddQuad(c3, {0, 0, 1, 1}, glm::vec4(1), texture, BlendMode::Alpha, s);
    };
    // Three labels of three quads make 9 quads, or 54 indices, in the first command. The white
    // quad has no texture of its own and does not split it.
    for (int label = 0; label < 3; ++label) {
        add(atlas, {});
        add(glyphs, sdf);
        add(nullptr, {}); // white
    }
    // A command holds one image texture, so this starts the second, which the following glyph quad
    // then joins.
    add(other, {}); // a second image texture
    add(glyphs, sdf);

    ASSERT_EQ(ui.Commands().size(), 2u);
    ASSERT_EQ(world.Commands().size(), 2u);
    EXPECT_EQ(ui.Commands()[0].texture, atlas);
    EXPECT_EQ(ui.Commands()[0].glyphs, glyphs);
    EXPECT_EQ(ui.Commands()[0].indexCount, 9u * 6);
    EXPECT_EQ(world.Commands()[0].texture, atlas);
    EXPECT_EQ(world.Commands()[0].glyphs, glyphs);
    EXPECT_EQ(ui.Commands()[1].texture, other);
    EXPECT_EQ(world.Commands()[1].glyphs, glyphs);
    // Same order as the three add calls of a label, so quad % 3 picks the expected kind.
    const float kinds[3] = {TexelTexture, TexelGlyph, TexelWhite};
    for (size_t quad = 0; quad < 9; ++quad) {
        const TexelSource a = ui.Vertices()[quad * 4].source, b = world.Vertices()[quad * 4].source;
        EXPECT_EQ(a.kind, kinds[quad % 3]) << quad;
        EXPECT_EQ(b.kind, kinds[quad % 3]) << quad;
        // Quads that are not glyphs must carry zeros here.
        EXPECT_EQ(a.valuePerPixel, quad % 3 == 1 ? sdf.valuePerPixel : 0.f);
        EXPECT_EQ(b.edge, quad % 3 == 1 ? sdf.edge : 0.f);
    }
}

} // namespace
