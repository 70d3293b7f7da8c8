/*
 * Turns canvas trees and loose world graphics into the flat commands and glyph quads of a
 * UiDrawList. For a canvas, layout is brought up to date first, then Visit walks the tree depth
 * first, handing the parent's rect, group alpha and mask depth down by value, so one branch can't
 * affect its siblings. World graphics skip the walk: each is emitted alone at mask depth 0, with
 * its alpha gathered by climbing its parents. Both routes end in the same emitter, which appends
 * to the caller's list.
 */
#include "platform/ui/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGeometry.h"

#include <algorithm>

namespace {

struct Emitter {
    UiDrawList& out;

    // The image's quad with fill cut and aspect kept; false when nothing is left to draw.
    static bool ImageQuad(const Image& img, const UiRect& rect, const glm::vec2 pivot, UiDrawCommand& c,
                          UiRect& quad) {
        UiRect r = rect;
        glm::vec2 native = img.sprite.size;
        // A circle counts as square whatever size its sprite states, so preserveAspect keeps it
        // round.
        if (img.sprite.kind == SpriteKind::Circle) native = {1, 1};
        if (img.preserveAspect && native.x > 0 && native.y > 0) {
            const glm::vec2 size = r.Size();
            const float aspect = native.x / native.y;
            // The pivot decides where the spare space goes. A 200 x 100 sprite in a 300 x 300 rect
            // has aspect 2 > 1, so h = 150; with pivot.y 0.5 the bottom edge rises by 75.
            if (size.y != 0 && aspect > size.x / size.y) {
                const float h = size.x / aspect;
                r.min.y += (size.y - h) * pivot.y;
                r.max.y = r.min.y + h;
            } else {
                const float w = size.y * aspect;
                r.min.x += (size.x - w) * pivot.x;
                r.max.x = r.min.x + w;
            }
        }
        // Taken after the aspect fit but before the fill cut, so uv * localSize still measures
        // positions in the full shape.
        c.localSize = r.Size();
        c.uvMin = {0, 0};
        c.uvMax = {1, 1};
        quad = r;
        if (img.type != ImageType::Filled) return true;
        const float amount = std::clamp(img.fillAmount, 0.f, 1.f);
        if (amount <= 0) return false;
        const int axis = img.fillMethod == FillMethod::Horizontal ? 0
                         : img.fillMethod == FillMethod::Vertical ? 1
                                                                  : -1;
        if (axis < 0) return true; // radial: the renderer cuts it
        const float extent = r.Size()[axis];
        // Quad and uv are cut by the same share, so the picture is cropped, not squeezed. With
        // extent 200 and amount 0.25, origin 0 keeps the first 50 units and uv 0..0.25; any other
        // origin keeps the last 50 and uv 0.75..1.
        if (img.fillOrigin == 0) {
            quad.max[axis] = r.min[axis] + extent * amount;
            c.uvMax[axis] = amount;
        } else {
            quad.min[axis] = r.max[axis] - extent * amount;
            c.uvMin[axis] = 1 - amount;
        }
        return true;
    }

    // Sprite, slicing and fill of an image (a text's shape is its rect); false when nothing is filled.
    static bool Shape(const Graphic& g, const UiRect& rect, UiDrawCommand& c, UiRect& quad) {
        quad = rect;
        c.localSize = rect.Size();
        if (g.GraphicKind() != ::Graphic::Kind::Image) return true;
        auto* img = static_cast<const Image*>(&g);
        const glm::vec2 pivot = g.rectTransform()->Pivot();
        const bool visible = ImageQuad(*img, rect, pivot, c, quad);
        c.sprite = img->sprite.kind;
        c.spriteId = img->sprite.id;
        c.spriteSize = img->sprite.size;
        c.border = img->sprite.border;
        c.cornerRadius = img->sprite.cornerRadius;
        c.imageType = img->type;
        c.fillMethod = img->fillMethod;
        c.fillOrigin = img->fillOrigin;
        c.fillAmount = std::clamp(img->fillAmount, 0.f, 1.f);
        c.fillClockwise = img->fillClockwise;
        return visible;
    }

    void Graphic(const ::Graphic& g, const UiRect& rect, const glm::mat4& m, float alpha, int depth) {
        UiDrawCommand c;
        c.source = &g;
        c.color = g.color;
        c.color.a *= alpha;
        // Tested before the material and glyph calls, so a fully faded graphic costs almost
        // nothing. Its shadow goes too, as shadow alpha is multiplied by this one.
        if (c.color.a <= 0) return;
        UiMaterial base;
        base.stencilComp = depth > 0 ? CompareFunction::Equal : CompareFunction::Always;
        // The graphic may change the comparison, but only that is taken from its material; the
        // reference value is always the mask depth.
        c.stencilComp = g.GetModifiedMaterial(base).stencilComp;
        c.stencilRef = static_cast<uint8_t>(depth);

        if (g.GraphicKind() == ::Graphic::Kind::Text) {
            auto* text = static_cast<Text*>(const_cast<::Graphic*>(&g));
            const auto& glyphs = text->Glyphs(rect);
            if (glyphs.empty()) return;
            c.kind = UiDrawKind::Text;
            c.localSize = rect.Size();
            const auto pushGlyphs = [&](UiDrawCommand& cmd, glm::vec2 offset) {
                // The range is stored as an index because the shared vector may reallocate as it
                // grows. The offset is added before the transform, so a shadow turns and scales
                // with its text.
                cmd.glyphBegin = static_cast<uint32_t>(out.glyphs.size());
                cmd.glyphCount = static_cast<uint32_t>(glyphs.size());
                for (const TextGlyph& gl : glyphs) {
                    UiGlyphQuad q;
                    UiGeometry::Corners(m, UiRect{gl.min + offset, gl.max + offset}, q.corners);
                    q.uvMin = gl.uvMin;
                    q.uvMax = gl.uvMax;
                    q.page = gl.page;
                    out.glyphs.push_back(q);
                }
            };
            // The shadow gets its own glyph range and must be pushed first to lie beneath. For 5
            // glyphs starting at index 10, the shadow takes 10..14 and the text 15..19.
            if (text->shadowColor.a > 0) {
                UiDrawCommand shadow = c;
                shadow.shadow = true;
                shadow.color = text->shadowColor;
                shadow.color.a *= c.color.a;
                // The offset is a fraction of the font size: 0.05 at size 40 moves the shadow 2
                // units.
                pushGlyphs(shadow, text->shadowOffset * text->fontSize);
                out.commands.push_back(shadow);
            }
            pushGlyphs(c, {0, 0});
            out.commands.push_back(c);
            return;
        }
        if (g.GraphicKind() != ::Graphic::Kind::Image) return;
        UiRect quad;
        if (!Shape(g, rect, c, quad)) return;
        UiGeometry::Corners(m, quad, c.corners);
        out.commands.push_back(c);
    }

    // `depth` is the level inside the mask for push and pop alike. For an outermost mask it is 1:
    // push tests 0, the content tests 1, and pop tests 1. Nothing returns early here, even at zero
    // alpha, because each push needs its pop.
    void Stencil(UiDrawKind kind, const ::Graphic* g, const UiRect& rect, const glm::mat4& m, float alpha,
                 int depth, bool colorWrite) {
        UiDrawCommand c;
        c.kind = kind;
        c.source = g;
        UiRect quad = rect;
        c.localSize = rect.Size();
        // Without an enabled graphic the mask clips to its plain rect and draws no colour.
        if (g && g->IsActiveAndEnabled()) {
            Shape(*g, rect, c, quad);
            c.color = g->color;
            c.color.a *= alpha;
        }
        c.stencilComp = CompareFunction::Equal;
        c.stencilRef = static_cast<uint8_t>(kind == UiDrawKind::StencilPush ? depth - 1 : depth);
        c.colorWrite = kind == UiDrawKind::StencilPush && colorWrite && g && g->IsActiveAndEnabled();
        UiGeometry::Corners(m, quad, c.corners);
        out.commands.push_back(c);
    }

    void Visit(GameObject& go, const UiRect* parentRect, float alpha, int depth) {
        RectTransform* rt = go.GetComponent<RectTransform>();
        UiRect rect{};
        ::Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        if (rt) {
            const UiSiblings& s = rt->Siblings();
            // An object holding a canvas is resolved without a parent rect, even when nested.
            rect = rt->RectIn(s.canvas ? nullptr : parentRect);
            // Under an inherited alpha of 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores its
            // parents.
            if (CanvasGroup* g = s.group; g && g->Enabled())
                alpha = (g->ignoreParentGroups ? 1 : alpha) * g->alpha;
            graphic = s.graphic;
            mask = s.mask;
        }
        const glm::mat4& m = go.transform().LocalToWorld();
        bool pushed = false;
        if (rt && mask && mask->IsActiveAndEnabled()) {
            // stencilRef has 8 bits, so a level of 256 would wrap to 0. Past the limit the mask's
            // graphic is drawn as an ordinary one and its children stay at the current depth.
            if (depth >= 255) {
                static bool warned = false;
                if (!warned) Log::Warning("Mask nested deeper than 255: not clipping '", go.Name(), "'");
                warned = true;
            } else {
                Stencil(UiDrawKind::StencilPush, graphic, rect, m, alpha, depth + 1, mask->showMaskGraphic);
                pushed = true;
            }
        }
        // A pushed mask has already emitted its graphic through the push command; drawing it here
        // would blend it twice.
        if (!pushed && rt && graphic && graphic->IsActiveAndEnabled())
            Graphic(*graphic, rect, m, alpha, depth);

        const int childDepth = pushed ? depth + 1 : depth;
        const auto& children = go.transform().Children();
        for (size_t i = 0; i < children.size(); ++i) {
            GameObject& child = *children[i]->gameObject();
            if (child.ActiveInHierarchy()) Visit(child, rt ? &rect : nullptr, alpha, childDepth);
        }
        // Must follow all children and repeat the push's rect, matrix and depth, so that the same
        // pixels are lowered again.
        if (pushed) Stencil(UiDrawKind::StencilPop, graphic, rect, m, alpha, depth + 1, false);
    }
};

// The canvas's enabled state is not tested, so graphics under a disabled canvas don't turn up in
// the world list.
bool UnderCanvas(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

// Gives a world graphic the product Visit builds on the way down, but from the nearest group
// upwards. Groups of 0.5 and, above it, 0.8 give 0.4; if the nearer ignores its parents, the climb
// stops at 0.5. A disabled group neither counts nor stops it.
float GroupAlpha(const GameObject& go) {
    float a = 1;
    for (const Transform* t = &go.transform(); t; t = t->Parent())
        for (const auto& comp : t->gameObject()->Components()) {
            auto* g = CastTo<CanvasGroup>(comp.get());
            if (!g || !g->Enabled()) continue;
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    return a;
}

} // namespace

void BuildCanvasDrawList(UiDrawList& out) {
    out.Clear();
    Canvas::UpdateCanvasesIfDirty();
    Emitter e{out};
    for (Canvas* canvas : Canvas::All()) {
        // With several canvases the last one's size remains; with none, the list keeps its earlier
        // value, as Clear leaves it alone.
        out.screenSize = canvas->ScreenSize();
        e.Visit(*canvas->gameObject(), nullptr, 1, 0);
    }
}

void BuildWorldDrawList(UiDrawList& out, const WorldGraphicFilter* filter) {
    out.Clear();
    Emitter e{out};
    for (Graphic* g : Graphic::All()) {
        // Canvas graphics stay on their canvas; a world graphic is checked again in case it moved onto one.
        if (g->WasOnCanvas() || !g->IsActiveAndEnabled() || (filter && filter->Skip(*g)) ||
            UnderCanvas(*g->gameObject()))
            continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        e.Graphic(*g, rt->Rect(), g->transform().LocalToWorld(), GroupAlpha(*g->gameObject()), 0);
    }
}
