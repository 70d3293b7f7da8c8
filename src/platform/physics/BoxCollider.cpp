/*
 * Turns a centre and a full edge length per axis into a Bullet box and an analytic box primitive.
 * Setters store a value and report it through ShapeChanged. Both builders halve the scaled size
 * and apply the same floor, so collision and analytic solvers see equal extents.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace {
// Floor for each half extent: a size or scale of 0 still yields a box with some thickness.
constexpr float kMinHalf = 1e-4f;
}

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::abs(s);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale, bool) const {
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(kMinHalf));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin sits inside the box; keep it small against small pieces.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

bool BoxCollider::LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Box;
    out.halfExtents = glm::max(size_ * scale * 0.5f, glm::vec3(kMinHalf));
    return true;
}
