// CapsuleCollider: a capsule along a local axis; `Height` is the full length including both caps.
//
//   auto* c = go->AddComponent<CapsuleCollider>();
//   c->SetRadius(0.25f); c->SetHeight(1.8f); c->SetDirection(CapsuleCollider::Axis::Y);
//
// Cost: see Collider.
#pragma once

#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis a);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool inBody) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    bool LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const override;

private:
    // World radius and half the distance between the cap centres.
    void Scaled(const glm::vec3& scale, float& radius, float& halfHeight) const;

    glm::vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis direction_ = Axis::Y;
};
