/*
 * Turns the settings blocks into random start values, all drawn from the engine's Random.
 * SampleShape returns a birth point with a unit direction in the emitter's local frame.
 */
#include "platform/particles/ParticleModules.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

float FloatRange::Draw() const {
    return Random::Range(min, max);
}

glm::vec4 ColorRange::Draw() const {
    const float t = Random::Value();
    return a + (b - a) * t;
}

namespace {
glm::vec3 Outward(const glm::vec3& p) {
    const float len = glm::length(p);
    // A point at the centre has no outward direction, so a random one stands in for a division by
    // nearly zero.
    return len > 1e-5f ? p / len : Random::OnUnitSphere();
}
} // namespace

ShapeSample SampleShape(const EmitterShape& shape) {
    const float radius = std::max(shape.radius, 0.f);
    switch (shape.type) {
    case EmitterShapeType::Sphere: {
        const glm::vec3 p = Random::InsideUnitSphere() * radius;
        return {p, Outward(p)};
    }
    case EmitterShapeType::Hemisphere: {
        glm::vec3 p = Random::InsideUnitSphere();
        // Mirrors the lower half up instead of drawing again, so the number of draws does not
        // change.
        p.z = std::abs(p.z);
        p *= radius;
        glm::vec3 d = Outward(p);
        // Matters when Outward fell back to a random direction, as with radius 0, which may point
        // down.
        d.z = std::abs(d.z);
        return {p, d};
    }
    case EmitterShapeType::Cone: {
        // The rim flies out at the full angle, the centre straight ahead.
        const glm::vec2 u = Random::InsideUnitCircle();
        // The tangent grows without bound towards 90 degrees, hence the limit. At 45 degrees
        // spread is 1, so a rim point flies along (1, 0, 1) normalised.
        const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.f, 89.f)));
        return {glm::vec3(u * radius, 0.f), glm::normalize(glm::vec3(u * spread, 1.f))};
    }
    case EmitterShapeType::Box: {
        const glm::vec3 h = glm::max(shape.boxSize, glm::vec3(0.f)) * 0.5f;
        const glm::vec3 p(Random::Range(-h.x, h.x), Random::Range(-h.y, h.y), Random::Range(-h.z, h.z));
        return {p, {0.f, 0.f, 1.f}};
    }
    case EmitterShapeType::Point:
        break;
    }
    return {glm::vec3(0.f), Random::OnUnitSphere()};
}
