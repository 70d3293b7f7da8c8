#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float Pi = 3.14159265358979f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.f));
}

// Where a ray from c (inside the unit square or on its edge) along angle a leaves the unit square.
glm::vec2 ExitPoint(glm::vec2 c, float a) {
    glm::vec2 d(std::cos(a), std::sin(a));
    float t = 1e9f;
    for (int k = 0; k < 2; ++k) {
        if (d[k] > 1e-6f) t = std::min(t, (1.f - c[k]) / d[k]);
        if (d[k] < -1e-6f) t = std::min(t, -c[k] / d[k]);
    }
    return c + d * t;
}

} // namespace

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
    for (float g : alphas_)
        a *= g;
    return {c.r, c.g, c.b, a};
}

Stencil2D DrawList2D::CurrentStencil(StencilCompare override) const {
    Stencil2D s;
    if (writingMask_) {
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

void DrawList2D::Emit(const std::shared_ptr<const Image>& texture, BlendMode blend, const Stencil2D& stencil,
                      uint32_t firstIndex, uint32_t count, SdfParams sdf) {
    if (count == 0) return;
    if (!commands_.empty()) {
        DrawCmd2D& last = commands_.back();
        if (last.texture == texture && last.blend == blend && last.stencil == stencil && last.sdf == sdf &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    commands_.push_back({texture, blend, stencil, sdf, firstIndex, count});
}

void DrawList2D::AddGlyph(const glm::vec2 (&corners)[4], const glm::vec4& uvRect, const glm::vec4& color,
                          const std::shared_ptr<const Image>& atlas, SdfParams sdf) {
    pendingSdf_ = sdf;
    AddQuad(corners, uvRect, color, atlas);
    pendingSdf_ = {};
}

void DrawList2D::AddTriangles(const Vertex2D* vertices, size_t vertexCount, const uint32_t* indices,
                              size_t indexCount, const std::shared_ptr<const Image>& texture, BlendMode blend,
                              StencilCompare stencilComp) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        Vertex2D v = vertices[i];
        v.color = Tint(v.color);
        vertices_.push_back(v);
    }
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    size_t usable = indexCount - indexCount % 3;
    for (size_t i = 0; i < usable; ++i)
        indices_.push_back(base + std::min<uint32_t>(indices[i], static_cast<uint32_t>(vertexCount - 1)));
    Emit(texture, blend, CurrentStencil(stencilComp), first, static_cast<uint32_t>(usable), pendingSdf_);
}

void DrawList2D::AddQuad(const glm::vec2 (&c)[4], const glm::vec4& uv, const glm::vec4& color,
                         const std::shared_ptr<const Image>& texture, BlendMode blend,
                         StencilCompare stencilComp) {
    const Vertex2D v[4] = {{c[0], {uv.x, uv.y}, color},
                           {c[1], {uv.z, uv.y}, color},
                           {c[2], {uv.z, uv.w}, color},
                           {c[3], {uv.x, uv.w}, color}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, blend, stencilComp);
}

void DrawList2D::AddImage(const ImageDraw& d) {
    if (d.rect.width <= 0 || d.rect.height <= 0 || !std::isfinite(d.rect.x) || !std::isfinite(d.rect.y))
        return;
    const Sprite* sprite = d.sprite.get();
    const std::shared_ptr<const Image> tex = sprite ? sprite->image : nullptr;
    const glm::vec4 uv = sprite ? sprite->uvRect : glm::vec4(0, 0, 1, 1);
    const glm::vec4 color = d.color;
    Rect2D r = d.rect;

    // Builds a quad from unit coordinates inside r, mapping them to the sprite's uv rect.
    auto addPart = [&](glm::vec2 a, glm::vec2 b, glm::vec2 ua, glm::vec2 ub) {
        glm::vec2 o(r.x, r.y), s(r.width, r.height);
        const glm::vec2 corners[4] = {
            Apply(d.transform, o + s * a), Apply(d.transform, o + s * glm::vec2(b.x, a.y)),
            Apply(d.transform, o + s * b), Apply(d.transform, o + s * glm::vec2(a.x, b.y))};
        AddQuad(corners, {ua.x, ua.y, ub.x, ub.y}, color, tex, d.blend, d.stencilComp);
    };
    auto uvAt = [&](glm::vec2 unit) {
        return glm::vec2(uv.x + (uv.z - uv.x) * unit.x, uv.y + (uv.w - uv.y) * unit.y);
    };

    if (d.type == ImageType::Simple) {
        if (d.preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
            float aspect = sprite->size.x / sprite->size.y;
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
        addPart({0, 0}, {1, 1}, uvAt({0, 0}), uvAt({1, 1}));
        return;
    }

    if (d.type == ImageType::Sliced) {
        if (!sprite || !sprite->HasBorder()) {
            addPart({0, 0}, {1, 1}, uvAt({0, 0}), uvAt({1, 1}));
            return;
        }
        // Border sizes in rect units, shrunk together when the rect is smaller than the corners.
        glm::vec4 b = sprite->border * std::max(d.borderScale, 0.f);
        float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.f;
        float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.f;
        const float xs[4] = {0, b.x * sx / r.width, 1 - b.z * sx / r.width, 1};
        const float ys[4] = {0, b.y * sy / r.height, 1 - b.w * sy / r.height, 1};
        const glm::vec2 size = glm::max(sprite->size, glm::vec2(1.f));
        const float us[4] = {0, sprite->border.x / size.x, 1 - sprite->border.z / size.x, 1};
        const float vs[4] = {0, sprite->border.y / size.y, 1 - sprite->border.w / size.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !d.fillCenter) continue;
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                addPart({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uvAt({us[i], vs[j]}),
                        uvAt({us[i + 1], vs[j + 1]}));
            }
        return;
    }

    // Filled.
    const float amount = std::clamp(std::isfinite(d.fillAmount) ? d.fillAmount : 0.f, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (d.fillMethod == FillMethod::Horizontal || d.fillMethod == FillMethod::Vertical) {
        const int axis = d.fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a(0, 0), b(1, 1);
        if (d.fillOrigin == 1)
            a[axis] = 1 - amount;
        else
            b[axis] = amount;
        addPart(a, b, uvAt(a), uvAt(b));
        return;
    }
    // Radial: a pie from the centre (or an edge midpoint, or a corner) clipped to the rect.
    glm::vec2 centre(0.5f, 0.5f);
    float start = 0, sweep = 2 * Pi;
    const int o = ((d.fillOrigin % 4) + 4) % 4;
    if (d.fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-Pi / 2, Pi, Pi / 2, 0}; // bottom, left, top, right
        start = starts[o];
    } else if (d.fillMethod == FillMethod::Radial180) {
        const glm::vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {Pi, Pi / 2, 0,
                                 -Pi / 2}; // clockwise starts; counter-clockwise from the other end
        centre = centres[o];
        start = starts[o];
        sweep = Pi;
        if (!d.fillClockwise) start -= Pi;
    } else {
        const glm::vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {Pi / 2, 0, -Pi / 2, Pi};
        centre = centres[o];
        start = starts[o];
        sweep = Pi / 2;
        if (!d.fillClockwise) start -= Pi / 2;
    }
    const float dir = d.fillClockwise ? -1.f : 1.f;
    const float end = start + dir * sweep * amount;

    // Boundary points: the two ends plus every rect corner strictly between them.
    Vertex2D verts[8];
    uint32_t idx[18];
    size_t n = 0;
    glm::vec2 o2(r.x, r.y), s2(r.width, r.height);
    auto push = [&](glm::vec2 unit) { verts[n++] = {Apply(d.transform, o2 + s2 * unit), uvAt(unit), color}; };
    push(centre);
    push(ExitPoint(centre, start));
    const glm::vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    float cornerAngles[4];
    int order[4] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        glm::vec2 v = corners[k] - centre;
        float a = std::atan2(v.y, v.x);
        // Distance travelled from start along the fill direction, in [0, 2π).
        float t = std::fmod((a - start) * dir + 4 * Pi, 2 * Pi);
        cornerAngles[k] = glm::length(v) < 1e-6f ? 1e9f : t;
    }
    std::sort(order, order + 4, [&](int a, int b) { return cornerAngles[a] < cornerAngles[b]; });
    for (int k : order)
        if (cornerAngles[k] > 1e-5f && cornerAngles[k] < sweep * amount - 1e-5f) push(corners[k]);
    push(ExitPoint(centre, end));
    size_t m = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        idx[m++] = 0;
        idx[m++] = static_cast<uint32_t>(i);
        idx[m++] = static_cast<uint32_t>(i + 1);
    }
    AddTriangles(verts, n, idx, m, tex, d.blend, d.stencilComp);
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
    if (masks_.empty() || !writingMask_) return;
    masks_.back().shapeEndIndex = static_cast<uint32_t>(indices_.size());
    masks_.back().shapeEndCmd = commands_.size();
    writingMask_ = false;
    ++depth_;
}

void DrawList2D::EndMask() {
    if (masks_.empty()) return;
    if (writingMask_) BeginMaskContent();
    MaskState m = masks_.back();
    masks_.pop_back();
    // Draw the mask's shape again, taking its mark back out of the stencil.
    Stencil2D undo;
    undo.compare = StencilCompare::Equal;
    undo.ref = static_cast<uint8_t>(depth_);
    undo.op = Stencil2D::Op::Decrement;
    undo.colorWrite = false;
    const size_t endCmd = m.shapeEndCmd;
    for (size_t c = m.shapeFirstCmd; c < endCmd; ++c) {
        DrawCmd2D cmd = commands_[c];
        Emit(cmd.texture, cmd.blend, undo, cmd.firstIndex, cmd.indexCount, cmd.sdf);
    }
    --depth_;
}

void DrawList2D::PushAlpha(float alpha) {
    alphas_.push_back(std::clamp(std::isfinite(alpha) ? alpha : 1.f, 0.f, 1.f));
}

void DrawList2D::PopAlpha() {
    if (!alphas_.empty()) alphas_.pop_back();
}
