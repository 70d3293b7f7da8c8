// SphereCollider: a sphere of `Radius` around `Center` (local space; the largest scale axis scales it).
//
//   go->AddComponent<SphereCollider>()->SetRadius(0.1f);
//
// Cost: see Collider.
#pragma once

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool inBody) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    bool LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const override;

private:
    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
};
