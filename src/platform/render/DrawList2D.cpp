/*
 * Collects 2D triangles into shared vertex and index arrays, plus an ordered list of draw commands
 * that refer to index ranges. Images and quads become triangles, pass through Append, which
 * applies the alpha stack, and reach Emit, which joins a piece to the last command where it can.
 * Masks nest through the stencil: call BeginMask, draw the shape, call BeginMaskContent, draw the
 * content, then call EndMask. The mask depth and the alpha stack affect what is added while they
 * are in force, not earlier geometry.
 */
#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.f));
}

} // namespace

// Clearing the vectors keeps their capacity for refilling. Mask and alpha state go too, so an
// unclosed mask or alpha cannot affect what is drawn next.
void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    masks_.clear();
    alphas_.clear();
    depth_ = 0;
    writingMask_ = false;
}

glm::vec4 DrawList2D::Tint(const glm::vec4& c) const {
    float a = c.a;
    // Nested alphas multiply: two pushes of 0.5 turn a colour alpha of 1 into 0.25.
    for (float g : alphas_)
        a *= g;
    return {c.r, c.g, c.b, a};
}

Stencil2D DrawList2D::CurrentStencil(StencilCompare override) const {
    Stencil2D s;
    if (writingMask_) {
        // An outermost mask marks its whole shape, raising 0 to 1. A nested one passes only where
        // the stencil equals the enclosing depth, so its mark of 2 lies inside both shapes. This
        // branch comes first, so a compare override has no effect on a mask's shape.
        s.compare = depth_ == 0 ? StencilCompare::Always : StencilCompare::Equal;
        s.ref = static_cast<uint8_t>(depth_);
        s.op = Stencil2D::Op::Increment;
        s.colorWrite = masks_.empty() || masks_.back().show;
        return s;
    }
    if (override != StencilCompare::Disabled) {
        s.compare = override;
        s.ref = static_cast<uint8_t>(depth_);
    } else if (depth_ > 0) {
        s.compare = StencilCompare::Equal;
        s.ref = static_cast<uint8_t>(depth_);
    }
    return s;
}

void DrawList2D::Emit(const DrawCmd2D& piece) {
    if (piece.indexCount == 0) return;
    if (!commands_.empty()) {
        DrawCmd2D& last = commands_.back();
        // Only the last command is tried, which preserves the drawing order. The index ranges must
        // touch, since a command is one contiguous range: 0 to 5 can grow by a piece that starts
        // at 6.
        if (last.blend == piece.blend && last.stencil == piece.stencil &&
            last.firstIndex + last.indexCount == piece.firstIndex &&
            JoinTextures(last.texture, last.glyphs, piece.texture, piece.glyphs)) {
            last.indexCount += piece.indexCount;
            return;
        }
    }
    commands_.push_back(piece);
}

void DrawList2D::AddGlyph(const glm::vec2 (&corners)[4], const glm::vec4& uvRect, const glm::vec4& color,
                          const std::shared_ptr<const Bitmap>& atlas, SdfParams sdf) {
    // AddQuad has no SDF parameter, so the values travel through this member to Append. They are
    // reset afterwards, or later images would be drawn as glyphs.
    pendingSdf_ = sdf;
    AddQuad(corners, uvRect, color, atlas);
    pendingSdf_ = {};
}

void DrawList2D::Append(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                        size_t indexCount, const std::shared_ptr<const Bitmap>& texture, BlendMode blend,
                        const Stencil2D& stencil, SdfParams sdf) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    const bool glyph = sdf.Active() && texture;
    const TexelSource source{glyph     ? TexelGlyph
                             : texture ? TexelTexture
                                       : TexelWhite,
                             sdf.edge, sdf.valuePerPixel};
    for (size_t i = 0; i < vertexCount; ++i) {
        Vertex2D v = vertices[i];
        v.color = Tint(v.color);
        v.source = source;
        vertices_.push_back(v);
    }
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    // Drops an incomplete last triangle: 8 indices become 6.
    const size_t usable = indexCount - indexCount % 3;
    // Indices are local to the caller's vertices, so they are shifted by base. Out-of-range ones
    // are clamped to the last vertex: with base 100 and 4 vertices, index 9 becomes 103.
    for (size_t i = 0; i < usable; ++i)
        indices_.push_back(base + std::min<uint32_t>(indices[i], static_cast<uint32_t>(vertexCount - 1)));
    DrawCmd2D piece;
    piece.blend = blend;
    piece.stencil = stencil;
    piece.firstIndex = first;
    piece.indexCount = static_cast<uint32_t>(usable);
    (glyph ? piece.glyphs : piece.texture) = texture;
    Emit(piece);
}

void DrawList2D::AddTriangles(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                              BlendMode blend, StencilCompare stencilComp) {
    Append(vertices, vertexCount, indices, indexCount, texture, blend, CurrentStencil(stencilComp),
           pendingSdf_);
}

void DrawList2D::AddTriangles(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                              BlendMode blend, const Stencil2D& stencil, SdfParams sdf) {
    Append(vertices, vertexCount, indices, indexCount, texture, blend, stencil, sdf);
}

void DrawList2D::AddQuad(const glm::vec2 (&c)[4], const glm::vec4& uv, const glm::vec4& color,
                         const std::shared_ptr<const Bitmap>& texture, BlendMode blend,
                         StencilCompare stencilComp) {
    // Corners run around the quad from (u0, v0) through (u1, v0) and (u1, v1) to (u0, v1). The two
    // triangles share the diagonal from corner 0 to corner 2, so another corner order would fold
    // the quad.
    const Vertex2D v[4] = {{c[0], {uv.x, uv.y}, color},
                           {c[1], {uv.z, uv.y}, color},
                           {c[2], {uv.z, uv.w}, color},
                           {c[3], {uv.x, uv.w}, color}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, blend, stencilComp);
}

void DrawList2D::AddImage(const ImageDraw& d) {
    // The negated comparisons reject NaN sizes along with zero and negative ones.
    if (!(d.rect.width > 0) || !(d.rect.height > 0) || !std::isfinite(d.rect.x) || !std::isfinite(d.rect.y))
        return;
    const AtlasSprite* sprite = d.sprite.get();
    ImageShape shape;
    shape.uvRect = sprite ? sprite->uvRect : glm::vec4(0, 0, 1, 1);
    Rect2D r = d.rect;
    if (d.type == ImageDrawType::Simple && d.preserveAspect && sprite && sprite->size.x > 0 &&
        sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        // The rect is wider than the sprite, so the width shrinks and the image is centred: a
        // square sprite in a 200 by 100 rect becomes 100 wide and moves right by 50. The other
        // branch does the same for the height.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    } else if (d.type == ImageDrawType::Sliced && sprite && sprite->HasBorder()) {
        const glm::vec4 b = sprite->border * std::max(d.borderScale, 0.f);
        const glm::vec2 size = glm::max(sprite->size, glm::vec2(1.f));
        shape.sliced = true;
        shape.fillCenter = d.fillCenter;
        // Borders become fractions, of the rect for positions and of the sprite for uv. A 20 pixel
        // border at scale 1 is 0.1 of a 200 wide rect but 0.3125 of a 64 pixel sprite. borderScale
        // changes only the drawn size, so the uv cut uses the unscaled border.
        shape.borderUnit = b / glm::vec4(r.width, r.height, r.width, r.height);
        shape.borderUv = sprite->border / glm::vec4(size.x, size.y, size.x, size.y);
    } else if (d.type == ImageDrawType::Filled) {
        const float amount = std::clamp(std::isfinite(d.fillAmount) ? d.fillAmount : 0.f, 0.f, 1.f);
        if (amount <= 0.f) return;
        if (d.fillMethod == ImageFillMethod::Horizontal || d.fillMethod == ImageFillMethod::Vertical) {
            const int axis = d.fillMethod == ImageFillMethod::Horizontal ? 0 : 1;
            // With amount 0.3, origin 1 sets the lower limit to 0.7 and keeps the far end; any
            // other origin sets the upper limit to 0.3.
            if (d.fillOrigin == 1)
                shape.visibleMin[axis] = 1 - amount;
            else
                shape.visibleMax[axis] = amount;
        } else {
            shape.radial = true;
            shape.fillMethod = d.fillMethod;
            shape.fillOrigin = d.fillOrigin;
            shape.fillAmount = amount;
            shape.fillClockwise = d.fillClockwise;
        }
    }
    shapeScratch_.clear();
    indexScratch_.clear();
    BuildImageGeometry(shape, shapeScratch_, indexScratch_);
    vertexScratch_.clear();
    const glm::vec2 o(r.x, r.y), size(r.width, r.height);
    // Unit coordinates are stretched over the rect before the transform: unit x 0.25 in a rect at
    // x 10 and 200 wide gives 60.
    for (const ShapeVertex& sv : shapeScratch_)
        vertexScratch_.push_back({Apply(d.transform, o + size * sv.unit), sv.uv, d.color});
    AddTriangles(vertexScratch_.data(), vertexScratch_.size(), indexScratch_.data(), indexScratch_.size(),
                 sprite ? sprite->image : nullptr, d.blend, d.stencilComp);
}

void DrawList2D::BeginMask(bool showMaskGraphic) {
    MaskState m;
    m.show = showMaskGraphic;
    m.shapeFirstIndex = static_cast<uint32_t>(indices_.size());
    m.shapeFirstCmd = commands_.size();
    masks_.push_back(m);
    writingMask_ = true;
}

void DrawList2D::BeginMaskContent() {
    // A repeated call does nothing, so the depth rises once per mask.
    if (masks_.empty() || !writingMask_) return;
    masks_.back().shapeEndIndex = static_cast<uint32_t>(indices_.size());
    masks_.back().shapeEndCmd = commands_.size();
    writingMask_ = false;
    ++depth_;
}

void DrawList2D::EndMask() {
    if (masks_.empty()) return;
    // A mask closed without content still goes through this step, so its shape range is recorded
    // and the depth decrement below stays balanced.
    if (writingMask_) BeginMaskContent();
    MaskState m = masks_.back();
    masks_.pop_back();
    // Draw the mask's shape again, taking its mark back out of the stencil.
    Stencil2D undo;
    // Runs before depth_ drops, so ref equals the value the shape left: at depth 1, marked pixels
    // return from 1 to 0. Colour writes are off because the shape was already drawn, or
    // deliberately hidden, the first time.
    undo.compare = StencilCompare::Equal;
    undo.ref = static_cast<uint8_t>(depth_);
    undo.op = Stencil2D::Op::Decrement;
    undo.colorWrite = false;
    const size_t endCmd = m.shapeEndCmd;
    for (size_t c = m.shapeFirstCmd; c < endCmd; ++c) {
        // Copied, not referenced: Emit may grow commands_ and move its elements. The copy reuses
        // the shape's index range, so no geometry is added.
        DrawCmd2D cmd = commands_[c];
        cmd.stencil = undo;
        Emit(cmd);
    }
    --depth_;
}

void DrawList2D::PushAlpha(float alpha) {
    // A non-finite alpha counts as 1, but is still pushed so that the matching PopAlpha removes
    // the right entry.
    alphas_.push_back(std::clamp(std::isfinite(alpha) ? alpha : 1.f, 0.f, 1.f));
}

void DrawList2D::PopAlpha() {
    if (!alphas_.empty()) alphas_.pop_back();
}
