/*
 * Turns a radius, a full height and an axis into a Bullet capsule and an analytic capsule
 * primitive. Both builders take their sizes from Scaled, so they agree under non-uniform scale.
 * They differ in how they express the axis: Bullet has a shape class for each one, while the
 * primitive carries a rotation.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <glm/gtc/constants.hpp>

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::abs(h);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis a) {
    direction_ = a;
    ShapeChanged();
}

// The larger of the two cross scales sets the radius, since a capsule's section must stay round.
// With radius 0.5, height 2, axis Y and scale (1, 2, 3), radius is 0.5 * 3 = 1.5 and halfHeight is
// 0.5 * 2 * 2 - 1.5 = 0.5.
void CapsuleCollider::Scaled(const glm::vec3& scale, float& radius, float& halfHeight) const {
    const int axis = static_cast<int>(direction_);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(1e-4f, radius_ * across);
    // A capsule shorter than its two caps is a sphere.
    halfHeight = std::max(0.f, 0.5f * height_ * along - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale, bool) const {
    float r, hh;
    Scaled(scale, r, hh);
    // Bullet's capsule height is the distance between the cap centres, hence 2 * hh and not
    // height_. The floor keeps it above zero when the capsule has shrunk to a sphere.
    const float h = std::max(2.f * hh, 1e-4f);
    switch (direction_) {
    case Axis::X:
        return std::make_unique<btCapsuleShapeX>(r, h);
    case Axis::Z:
        return std::make_unique<btCapsuleShapeZ>(r, h);
    case Axis::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(r, h);
}

bool CapsuleCollider::LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Capsule;
    Scaled(scale, out.radius, out.halfHeight);
    // The primitive's axis is its local +Y: turn it onto the chosen axis.
    const float quarter = glm::half_pi<float>();
    // Turning +Y by -90 degrees about Z gives +X, and by +90 degrees about X gives +Z. Axis Y
    // keeps the identity rotation.
    if (direction_ == Axis::X) out.rotation = glm::angleAxis(-quarter, glm::vec3(0, 0, 1));
    if (direction_ == Axis::Z) out.rotation = glm::angleAxis(quarter, glm::vec3(1, 0, 0));
    return true;
}
