/*
 * Turns an ImageShape into triangles appended to the caller's vertex and index vectors. A radial
 * shape becomes a triangle fan round its fill centre; any other is built from one cell or a 3 × 3
 * grid, each cell trimmed to the visible rect before it is added. Positions are fractions of the
 * unit square, and texture coordinates follow from them through uvRect.
 */
#include "platform/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float Pi = 3.14159265358979f;

glm::vec2 UvAt(const glm::vec4& r, glm::vec2 t) {
    return {r.x + (r.z - r.x) * t.x, r.y + (r.w - r.y) * t.y};
}

// Where a ray from c (inside the unit square or on its edge) along angle a leaves the square.
glm::vec2 ExitPoint(glm::vec2 c, float a) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    float t = 1e9f;
    // An axis the ray barely moves along is skipped. For c = (0, 0) and a = Pi / 2 the cosine is a
    // rounding error near zero, which could otherwise give t = 0 and leave the point on c.
    for (int k = 0; k < 2; ++k) {
        if (d[k] > 1e-6f) t = std::min(t, (1.f - c[k]) / d[k]);
        if (d[k] < -1e-6f) t = std::min(t, -c[k] / d[k]);
    }
    return c + d * t;
}

void AddQuad(std::vector<ShapeVertex>& v, std::vector<uint32_t>& idx, uint32_t base, glm::vec2 a, glm::vec2 b,
             glm::vec2 ua, glm::vec2 ub) {
    const uint32_t i = static_cast<uint32_t>(v.size()) - base;
    v.push_back({a, ua});
    v.push_back({{b.x, a.y}, {ub.x, ua.y}});
    v.push_back({b, ub});
    v.push_back({{a.x, b.y}, {ua.x, ub.y}});
    idx.insert(idx.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// One axis of a nine-slice: 4 positions and 4 texture fractions; borders shrink together when they
// would overlap.
void SliceAxis(float lo, float hi, float uvLo, float uvHi, float (&pos)[4], float (&tex)[4]) {
    const float sum = lo + hi;
    // Borders of 0.75 and 0.75 are scaled by 2/3 and meet at 0.5, which leaves the middle empty.
    // Texture fractions keep their size, so the corners shrink without being cropped.
    const float s = sum > 1.f ? 1.f / sum : 1.f;
    pos[0] = 0, pos[1] = lo * s, pos[2] = 1 - hi * s, pos[3] = 1;
    tex[0] = 0, tex[1] = uvLo, tex[2] = 1 - uvHi, tex[3] = 1;
}

void Radial(const ImageShape& s, std::vector<ShapeVertex>& v, std::vector<uint32_t>& idx, uint32_t base) {
    // NaN would pass through clamp unchanged, so a non-finite amount becomes 0 first and draws
    // nothing.
    const float amount = std::clamp(std::isfinite(s.fillAmount) ? s.fillAmount : 0.f, 0.f, 1.f);
    if (amount <= 0.f) return;
    // Wraps negative origins too: -1 becomes 3.
    const int o = ((s.fillOrigin % 4) + 4) % 4;
    glm::vec2 centre(0.5f);
    float start = 0, sweep = 2 * Pi;
    if (s.fillMethod == ImageFillMethod::Radial360) {
        const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi}; // bottom, right, top, left
        start = starts[o];
    } else if (s.fillMethod == ImageFillMethod::Radial180) {
        const glm::vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {Pi, Pi / 2, 0, -Pi / 2}; // clockwise; counter-clockwise from the far end
        centre = centres[o];
        sweep = Pi;
        // Both directions cover the same half: from the bottom, clockwise runs from Pi to 0 and
        // counter-clockwise from 0 to Pi.
        start = starts[o] - (s.fillClockwise ? 0 : Pi);
    } else {
        const glm::vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {Pi / 2, 0, -Pi / 2, Pi};
        centre = centres[o];
        sweep = Pi / 2;
        start = starts[o] - (s.fillClockwise ? 0 : Pi / 2);
    }
    const float dir = s.fillClockwise ? -1.f : 1.f;
    const float reach = sweep * amount;
    auto push = [&](glm::vec2 unit) { v.push_back({unit, UvAt(s.uvRect, unit)}); };
    const uint32_t first = static_cast<uint32_t>(v.size()) - base;
    push(centre);
    push(ExitPoint(centre, start));
    // Rect corners strictly inside the sweep, in sweep order, keep the pie's outline on the edges.
    const glm::vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    float at[4];
    int order[4] = {0, 1, 2, 3};
    // at is each corner's angle from start along the sweep; 4 * Pi keeps fmod's input positive,
    // and a corner on the centre gets 1e9 so it is never used. For Radial360 from the bottom,
    // clockwise, at 0.25, corner (0, 0) lies Pi / 4 into a reach of Pi / 2 and is the only one
    // added, giving two triangles.
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 d = corners[k] - centre;
        at[k] =
            glm::length(d) < 1e-6f ? 1e9f : std::fmod((std::atan2(d.y, d.x) - start) * dir + 4 * Pi, 2 * Pi);
    }
    std::sort(order, order + 4, [&](int a, int b) { return at[a] < at[b]; });
    // A corner level with either end of the sweep is left out, as ExitPoint already supplies it.
    for (int k : order)
        if (at[k] > 1e-5f && at[k] < reach - 1e-5f) push(corners[k]);
    push(ExitPoint(centre, start + dir * reach));
    const uint32_t n = static_cast<uint32_t>(v.size()) - base - first;
    for (uint32_t i = 1; i + 1 < n; ++i)
        idx.insert(idx.end(), {first, first + i, first + i + 1});
}

} // namespace

void BuildImageGeometry(const ImageShape& s, std::vector<ShapeVertex>& v, std::vector<uint32_t>& idx) {
    const uint32_t base = static_cast<uint32_t>(v.size());
    // This path returns before visibleMin and visibleMax are read, so they do not trim a pie.
    if (s.radial) {
        Radial(s, v, idx, base);
        return;
    }
    float xs[4] = {0, 0, 1, 1}, ys[4] = {0, 0, 1, 1}, us[4] = {0, 0, 1, 1}, vs[4] = {0, 0, 1, 1};
    int cells = 1;
    if (s.sliced) {
        SliceAxis(s.borderUnit.x, s.borderUnit.z, s.borderUv.x, s.borderUv.z, xs, us);
        SliceAxis(s.borderUnit.y, s.borderUnit.w, s.borderUv.y, s.borderUv.w, ys, vs);
        cells = 3;
    } else {
        xs[1] = ys[1] = us[1] = vs[1] = 1; // one cell spanning [0, 1]
    }
    const glm::vec2 lo = glm::clamp(s.visibleMin, 0.f, 1.f), hi = glm::clamp(s.visibleMax, 0.f, 1.f);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            if (cells == 3 && i == 1 && j == 1 && !s.fillCenter) continue;
            const int i0 = cells == 3 ? i : 0, i1 = cells == 3 ? i + 1 : 1;
            const int j0 = cells == 3 ? j : 0, j1 = cells == 3 ? j + 1 : 1;
            glm::vec2 a(xs[i0], ys[j0]), b(xs[i1], ys[j1]);
            // Skipping collapsed cells also keeps b - a above zero for the division in tex.
            if (b.x <= a.x || b.y <= a.y) continue;
            // Cut to the visible sub-rect; texture coordinates follow linearly inside the cell.
            const glm::vec2 ca = glm::max(a, lo), cb = glm::min(b, hi);
            if (cb.x <= ca.x || cb.y <= ca.y) continue;
            const glm::vec2 ta(us[i0], vs[j0]), tb(us[i1], vs[j1]);
            auto tex = [&](glm::vec2 p) { return UvAt(s.uvRect, ta + (tb - ta) * ((p - a) / (b - a))); };
            AddQuad(v, idx, base, ca, cb, tex(ca), tex(cb));
        }
}
