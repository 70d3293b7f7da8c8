/*
 * Blends linearly along the chord, then lifts y by a parabola that is zero at both ends.
 */
#include "util/MathParabola.h"

#include <algorithm>

namespace MathParabola {

glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.f, 1.f);
    const glm::vec3 chord = start + (end - start) * c;
    return {chord.x, chord.y + (4.f * height * t - 4.f * height * t * t), chord.z};
}

} // namespace MathParabola
