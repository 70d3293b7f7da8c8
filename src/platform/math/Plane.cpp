/*
 * Builds planes from a normal and a point, and intersects rays with them.
 */
#include "platform/math/Plane.h"

#include "platform/core/Log.h"

#include <cmath>

Plane Plane::FromNormalAndPoint(const glm::vec3& normal, const glm::vec3& point) {
    const float length = glm::length(normal);
    glm::vec3 n{0.f, 1.f, 0.f};
    // Also rejects NaN and infinite lengths.
    if (length > 1e-12f && std::isfinite(length))
        n = normal / length;
    else
        Log::Warning("Plane: normal (", normal.x, ", ", normal.y, ", ", normal.z,
                     ") has no direction, using (0, 1, 0)");
    return {n, -glm::dot(n, point)};
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) {
        enter = 0.f;
        return false;
    }
    // From height 10 straight down onto the ground plane, along is -1 and enter is -10 / -1 = 10.
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.f;
}
