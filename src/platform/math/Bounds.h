// Bounds: an axis-aligned box as centre and half size (extents).
//
//   Bounds b = Bounds::FromMinMax({-1, 0, -1}, {1, 2, 1});
//
// Cost: plain data.
#pragma once

#include <glm/vec3.hpp>

struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.f; }
};
