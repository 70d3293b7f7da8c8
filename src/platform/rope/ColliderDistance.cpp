/*
 * Measures the signed distance from a point to a rope collider, negative inside, with a
 * world-space unit normal pointing the way out, and computes axis-aligned bounds. Spheres and
 * capsules both end in FromCentre, while a box is measured in its own frame and its normal rotated
 * back. Rotations must be unit quaternions, because the conjugate stands in for the inverse.
 */
#include "platform/rope/ColliderDistance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kTiny = 1e-12f;

ColliderDistance FromCentre(glm::vec3 offset, float radius) {
    const float lengthSquared = glm::dot(offset, offset);
    if (lengthSquared < kTiny) return {-radius, {0.0f, 1.0f, 0.0f}}; // at the centre: push up
    const float length = std::sqrt(lengthSquared);
    return {length - radius, offset / length};
}

ColliderDistance ToBox(const RopeCollider& box, glm::vec3 point) {
    const glm::vec3 local = glm::conjugate(box.rotation) * (point - box.position);
    // Gap to the face on each axis, negative between the two faces: half extents of 1 and local
    // (0.5, -0.2, 0.9) give (-0.5, -0.8, -0.1).
    const glm::vec3 outside = glm::abs(local) - box.halfExtents;
    const glm::vec3 beyond = glm::max(outside, glm::vec3(0.0f));
    const float beyondSquared = glm::dot(beyond, beyond);
    glm::vec3 localNormal{0.0f};
    float distance;
    if (beyondSquared > kTiny) {
        // Outside: nearest point is on a face, edge or corner
        distance = std::sqrt(beyondSquared);
        // sign() restores the side that abs() removed; axes with no excess contribute zero.
        localNormal = glm::sign(local) * beyond / distance;
    } else {
        // Inside: leave through the nearest face
        int axis = 0;
        // The largest gap marks the nearest face: (-0.5, -0.8, -0.1) picks z, so the distance is
        // -0.1.
        if (outside.y > outside[axis]) axis = 1;
        if (outside.z > outside[axis]) axis = 2;
        distance = outside[axis];
        localNormal[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    }
    return {distance, box.rotation * localNormal};
}

ColliderDistance ToCapsule(const RopeCollider& capsule, glm::vec3 point) {
    const glm::vec3 halfAxis = capsule.rotation * glm::vec3(0.0f, capsule.halfHeight, 0.0f);
    const glm::vec3 offset = point - capsule.position;
    const float axisSquared = glm::dot(halfAxis, halfAxis);
    // t runs from -1 to 1 between the ends of the axis; a zero-length axis takes 0 to avoid
    // dividing by zero, and acts as a sphere.
    const float t =
        axisSquared > kTiny ? std::clamp(glm::dot(offset, halfAxis) / axisSquared, -1.0f, 1.0f) : 0.0f;
    return FromCentre(offset - halfAxis * t, capsule.radius);
}

} // namespace

ColliderDistance DistanceToCollider(const RopeCollider& collider, glm::vec3 point) {
    switch (collider.kind) {
    case RopeColliderKind::Sphere:
        return FromCentre(point - collider.position, collider.radius);
    case RopeColliderKind::Box:
        return ToBox(collider, point);
    case RopeColliderKind::Capsule:
        return ToCapsule(collider, point);
    }
    return {1e30f, {0.0f, 1.0f, 0.0f}};
}

ColliderBox BoundsOf(const RopeCollider& collider) {
    glm::vec3 extent{0.0f};
    switch (collider.kind) {
    case RopeColliderKind::Sphere:
        extent = glm::vec3(collider.radius);
        break;
    case RopeColliderKind::Box: {
        const glm::mat3 rotation = glm::mat3_cast(collider.rotation);
        // Sums the reach of each rotated axis: half extents (2, 1, 1) turned 45° about z reach
        // 1.41 + 0.71 = 2.12 along x.
        for (int axis = 0; axis < 3; ++axis)
            extent += glm::abs(rotation[axis]) * collider.halfExtents[axis];
        break;
    }
    case RopeColliderKind::Capsule:
        extent = glm::abs(collider.rotation * glm::vec3(0.0f, collider.halfHeight, 0.0f)) + collider.radius;
        break;
    }
    return {collider.position - extent, collider.position + extent};
}
