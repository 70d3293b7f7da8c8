// The UI canvas and the UI graphics outside any canvas (labels over the scene) → the frame.
// The UI's draw list (platform/ui/DrawList.h) describes each graphic by its shape — flat, rounded
// rectangle, circle, named sprite; simple, sliced or filled — and its stencil state; this turns the
// shapes into triangles on the generated sprite atlas, so a canvas draws in a few calls.
// A rounded rectangle is the atlas's sliced "RoundedRect" scaled to the asked corner radius; a radial
// fill draws its sprite unsliced.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/FrameSources.h"
#include "platform/render/GeneratedSprites.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextDraw.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

#include <algorithm>
#include <glm/common.hpp>

namespace {

struct Scratch {
    UiDrawList list;
    std::vector<ShapeVertex> shape;
    std::vector<uint32_t> indices;
    std::vector<Vertex2D> screen;
    std::vector<WorldVertex> world;
};
Scratch& S() {
    static Scratch s;
    return s;
}

// The sprite a command draws and how it maps onto its shape; false when there is nothing to draw.
std::shared_ptr<const AtlasSprite> ShapeOf(const UiDrawCommand& c, ImageShape& shape) {
    const glm::vec2 size = glm::max(c.localSize, glm::vec2(1e-6f));
    std::shared_ptr<const AtlasSprite> sprite = GeneratedSprites::White();
    switch (c.sprite) {
    case SpriteKind::None:
        break;
    case SpriteKind::RoundedRect: {
        const float r = std::clamp(c.cornerRadius, 0.f, 0.5f * std::min(size.x, size.y));
        const auto rounded = GeneratedSprites::Get("RoundedRect");
        if (r <= 0.f || !rounded || rounded->cornerRadius <= 0.f) break;
        sprite = rounded;
        const glm::vec4 border = rounded->border * (r / rounded->cornerRadius);
        shape.sliced = true;
        shape.borderUnit = border / glm::vec4(size, size);
        shape.borderUv = rounded->border / glm::vec4(rounded->size, rounded->size);
        break;
    }
    case SpriteKind::Circle:
        sprite = GeneratedSprites::Get("Circle");
        break;
    case SpriteKind::Custom: {
        if (auto named = GeneratedSprites::Get(SpriteNames::Name(c.spriteId))) sprite = named;
        const bool hasBorder = c.border.x > 0 || c.border.y > 0 || c.border.z > 0 || c.border.w > 0;
        if (c.imageType == ImageType::Sliced && hasBorder) {
            const glm::vec2 native = c.spriteSize.x > 0 && c.spriteSize.y > 0 ? c.spriteSize : sprite->size;
            shape.sliced = true;
            shape.borderUnit = c.border / glm::vec4(size, size);
            shape.borderUv = c.border / glm::vec4(native, native);
        }
        break;
    }
    }
    if (!sprite) sprite = GeneratedSprites::White();
    shape.uvRect = sprite->uvRect;
    shape.visibleMin = c.uvMin;
    shape.visibleMax = c.uvMax;
    const bool radialFill = c.imageType == ImageType::Filled && c.fillMethod != FillMethod::Horizontal &&
                            c.fillMethod != FillMethod::Vertical;
    if (radialFill) {
        shape.sliced = false;
        shape.radial = true;
        shape.fillMethod = static_cast<ImageFillMethod>(c.fillMethod);
        shape.fillOrigin = c.fillOrigin;
        shape.fillAmount = c.fillAmount;
        shape.fillClockwise = c.fillClockwise;
    }
    return sprite;
}

Stencil2D StencilOf(const UiDrawCommand& c) {
    Stencil2D s;
    s.compare = c.stencilComp;
    s.ref = c.stencilRef;
    s.op = c.kind == UiDrawKind::StencilPush  ? Stencil2D::Op::Increment
           : c.kind == UiDrawKind::StencilPop ? Stencil2D::Op::Decrement
                                              : Stencil2D::Op::Keep;
    s.colorWrite = (c.kind == UiDrawKind::Image || c.kind == UiDrawKind::Text) || c.colorWrite;
    if (s.compare == StencilCompare::Always && s.op == Stencil2D::Op::Keep)
        s.compare = StencilCompare::Disabled;
    return s;
}

// Bilinear over the command's corners (bottom-left, top-left, top-right, bottom-right), which span
// [uvMin, uvMax] of the shape.
glm::vec3 Place(const UiDrawCommand& c, glm::vec2 unit) {
    const glm::vec2 span = c.uvMax - c.uvMin;
    const glm::vec2 s((unit.x - c.uvMin.x) / (std::abs(span.x) > 1e-9f ? span.x : 1.f),
                      (unit.y - c.uvMin.y) / (std::abs(span.y) > 1e-9f ? span.y : 1.f));
    return c.corners[0] * (1 - s.x) * (1 - s.y) + c.corners[3] * s.x * (1 - s.y) + c.corners[2] * s.x * s.y +
           c.corners[1] * (1 - s.x) * s.y;
}

// Calls sink(positions, uvs, count, indices, indexCount, colour, texture, stencil, sdf) per piece.
template <class Sink> void Convert(const UiDrawList& list, Sink&& sink) {
    Scratch& x = S();
    TextEngine& engine = TextEngine::Shared();
    const SdfParams sdf = TextDraw::Sdf(engine);
    for (const UiDrawCommand& c : list.commands) {
        const Stencil2D stencil = StencilOf(c);
        if (c.kind == UiDrawKind::Text) {
            for (uint32_t g = c.glyphBegin; g < c.glyphBegin + c.glyphCount && g < list.glyphs.size(); ++g) {
                const UiGlyphQuad& q = list.glyphs[g];
                // uvMin belongs to the top-left corner, uvMax to the bottom-right.
                x.shape.assign({{{0, 0}, {q.uvMin.x, q.uvMax.y}},
                                {{0, 1}, {q.uvMin.x, q.uvMin.y}},
                                {{1, 1}, {q.uvMax.x, q.uvMin.y}},
                                {{1, 0}, {q.uvMax.x, q.uvMax.y}}});
                const glm::vec3 pos[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
                static const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
                sink(pos, x.shape.data(), 4, quad, 6, c.color, TextDraw::PageImage(engine, q.page), stencil,
                     sdf);
            }
            continue;
        }
        ImageShape shape;
        const auto sprite = ShapeOf(c, shape);
        x.shape.clear();
        x.indices.clear();
        BuildImageGeometry(shape, x.shape, x.indices);
        if (x.indices.empty()) continue;
        static std::vector<glm::vec3> pos;
        pos.clear();
        for (const ShapeVertex& v : x.shape)
            pos.push_back(Place(c, v.unit));
        // A hidden mask shape only marks the stencil: its colour does not matter, its outline does.
        const glm::vec4 color = stencil.colorWrite ? c.color : glm::vec4(1.f);
        sink(pos.data(), x.shape.data(), x.shape.size(), x.indices.data(), x.indices.size(), color,
             sprite->image, stencil, SdfParams{});
    }
}

// Graphics under a group out of the near view are passed over; those of a group in it are held to its box.
struct GroupFilter final : WorldGraphicFilter {
    const RenderWorld& world;
    explicit GroupFilter(const RenderWorld& w) : world(w) {}
    bool Skip(const Graphic& g) const override {
        RenderGroup* group = g.Group(world);
        if (!group) return false;
        if (group->Skipped()) return true;
        if (const RectTransform* rt = g.rectTransform()) {
            glm::vec3 corners[4];
            UiGeometry::Corners(g.transform().LocalToWorld(), rt->Rect(), corners);
            if (!group->Holds(corners)) group->Stray(*g.gameObject());
        }
        return false;
    }
};

} // namespace

void GatherCanvas(Scene&, RenderFrame& frame) {
    Scratch& x = S();
    BuildCanvasDrawList(x.list);
    Convert(x.list, [&](const glm::vec3* pos, const ShapeVertex* sv, size_t n, const uint32_t* idx, size_t m,
                        const glm::vec4& color, const std::shared_ptr<const Bitmap>& tex,
                        const Stencil2D& stencil, SdfParams sdf) {
        x.screen.clear();
        for (size_t i = 0; i < n; ++i)
            x.screen.push_back({glm::vec2(pos[i]), sv[i].uv, color});
        frame.ui.AddTriangles(x.screen.data(), n, idx, m, tex, BlendMode::Alpha, stencil, sdf);
    });
}

void GatherWorldGraphics(Scene& scene, RenderFrame& frame) {
    Scratch& x = S();
    const GroupFilter filter(RenderWorld::Of(scene));
    BuildWorldDrawList(x.list, &filter);
    Convert(x.list, [&](const glm::vec3* pos, const ShapeVertex* sv, size_t n, const uint32_t* idx, size_t m,
                        const glm::vec4& color, const std::shared_ptr<const Bitmap>& tex,
                        const Stencil2D& stencil, SdfParams sdf) {
        if (stencil.op != Stencil2D::Op::Keep) return; // no masks over the scene
        x.world.clear();
        for (size_t i = 0; i < n; ++i)
            x.world.push_back({pos[i], sv[i].uv, color});
        frame.worldQuads.AddTriangles(x.world.data(), n, idx, m, tex, BlendMode::Alpha, sdf);
    });
}
