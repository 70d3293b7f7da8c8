// MathParabola: points on an arc between two points, for items flying along a throw.
//
//   glm::vec3 p = MathParabola::Parabola(from, to, 1.f, t);  // t = 0 → from, 1 → to, 0.5 → 1 above the chord
//
// Cost: a few flops.
#pragma once

#include <glm/vec3.hpp>

namespace MathParabola {

// The chord point at t clamped to [0, 1], raised by 4·height·t·(1 − t) with the unclamped t.
glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);

} // namespace MathParabola
