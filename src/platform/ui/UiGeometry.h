// Small geometry helpers shared by the hit test and the draw list.
#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <glm/mat4x4.hpp>

namespace UiGeometry {

// Corners bottom-left, top-left, top-right, bottom-right of a local rect through a world matrix.
inline void Corners(const glm::mat4& m, const UiRect& r, glm::vec3 out[4]) {
    const glm::vec2 c[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec3(m * glm::vec4(c[i], 0, 1));
}

// Point inside a convex quad of either winding; a quad collapsed to nothing contains nothing.
inline bool QuadContains(const glm::vec3 c[4], glm::vec2 p) {
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a(c[i]), b(c[(i + 1) % 4]);
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        pos += cross > 0;
        neg += cross < 0;
    }
    if (pos && neg) return false;
    const float area =
        std::abs((c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[3].x - c[1].x) * (c[2].y - c[0].y));
    return area > 1e-9f;
}

} // namespace UiGeometry
