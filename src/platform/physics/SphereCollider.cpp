/*
 * Turns a centre, a radius and the object's scale into a Bullet sphere or a primitive description,
 * both sized by the same helper so that they agree.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace {
// Radius 0.5 at scale (1, 2, 3) gives 1.5; the floor of 0.0001 keeps the sphere from vanishing.
float ScaledRadius(float r, const glm::vec3& s) {
    return std::max(1e-4f, r * std::max({s.x, s.y, s.z}));
}
} // namespace

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale, bool) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius_, scale));
}

bool SphereCollider::LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Sphere;
    out.radius = ScaledRadius(radius_, scale);
    return true;
}
