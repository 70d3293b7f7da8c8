// Hue, saturation and value of an RGB colour, and back. Hue in [0, 1); the value is not clamped to 1
// on the way back, so a glow brighter than white survives the round trip.
//
//   glm::vec3 hsv = ColorMath::RgbToHsv(c);   hsv.z *= 0.8f;   glm::vec3 rgb = ColorMath::HsvToRgb(hsv);
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace ColorMath {

inline glm::vec3 RgbToHsv(glm::vec3 c) {
    const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    const float d = max - min;
    float h = 0;
    if (d > 0) {
        if (max == c.r)
            h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
        else if (max == c.g)
            h = (c.b - c.r) / d + 2.f;
        else
            h = (c.r - c.g) / d + 4.f;
        h /= 6.f;
    }
    return {h, max > 0 ? d / max : 0.f, max};
}

inline glm::vec3 HsvToRgb(glm::vec3 hsv) {
    const float h = (hsv.x - std::floor(hsv.x)) * 6.f, s = hsv.y, v = hsv.z;
    const int sector = std::min(int(h), 5);
    const float f = h - float(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

} // namespace ColorMath
