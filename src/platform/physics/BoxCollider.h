// BoxCollider: a box of `Size` around `Center` (both in the object's local space).
//
//   go->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
//
// Cost: see Collider.
#pragma once

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& s);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool inBody) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    bool LocalPrimitive(const glm::vec3& scale, ColliderShape& out) const override;

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
};
