// Collider: base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider).
//
//   auto* box = go->AddComponent<BoxCollider>();
//   box->SetSize({2, 0.2f, 1});
//   box->SetIsTrigger(true);   // reports OnTriggerEnter/Stay instead of colliding
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it, whose shape it joins
// (its offset from the body is taken when it joins: re-parent it while disabled); without one it is
// static and follows its Transform, but wakes no sleeping body when moved (give moving colliders a
// kinematic Rigidbody). Sizes are scaled by the Transform's lossy scale (no shear). The object's layer
// picks what it collides with and which queries see it. Changes apply at the next physics step or
// query. A trigger never collides and queries skip it; a trigger pair reports only when at least one
// side moves with a Rigidbody (see PhysicsWorld).
// Cost: setters mark the collider for a rebuild before the next step; getters are plain reads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsMaterial.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);

    // The Rigidbody this collider moves with, or null when it is static. Resolved at the next step
    // or query after it was enabled.
    Rigidbody* AttachedRigidbody() const { return body_; }
    // World axis-aligned bounds at the Transform's current pose.
    Bounds GetBounds() const;
    // Stable while the collider lives (the slot is reused after it is destroyed); -1 until first
    // enabled. PhysicsWorld::ColliderByIndex maps it back.
    int Index() const { return index_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in collider space, sized by the absolute lossy scale. `inBody`: part of a Rigidbody
    // (triangle meshes are not allowed there).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool inBody) const = 0;
    // Offset of the shape's centre in the object's local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.f); }
    // The primitive in collider space (kind, sizes, rotation of its axis); false for kinds the
    // analytic solvers do not handle.
    virtual bool LocalPrimitive(const glm::vec3& /*scale*/, ColliderShape& /*out*/) const { return false; }
    void ShapeChanged(); // subclasses call it from their setters

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    void WorldFrame(glm::vec3& position, glm::quat& rotation) const;
    // The world primitive, recomputed only after the Transform or the shape changed; null for kinds
    // the analytic solvers do not handle.
    const ColliderShape* CachedShape() const;
    bool CachedPrimitive(ColliderShape& out) const;
    void PoseChanged();

    // Watches the Transform while registered, so the world visits only colliders that moved.
    struct Watch final : TransformWatcher {
        Collider* self = nullptr;
        void TransformChanged() override { self->PoseChanged(); }
    };

    bool isTrigger_ = false;
    PhysicsMaterial material_;

    // Bookkeeping owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    int index_ = -1;
    uint32_t serial_ = 0;      // changes on every enable: trigger pairs key on it
    bool registered_ = false;  // enabled and known to the world
    bool queuedDirty_ = false; // waits in the world's rebuild list
    Watch watch_;
    Rigidbody* body_ = nullptr;
    mutable std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // own static object or trigger ghost
    int listPos_ = -1;                          // in the world's standalone list
    uint64_t version_ = 0;
    mutable glm::vec3 builtScale_{1.f}; // GetBounds builds shapes of disabled colliders
    int layer_ = 0;
    // Cached world primitive for CollectShapes and ShapeAt.
    mutable uint64_t primitiveVersion_ = ~0ull;
    mutable bool primitiveValid_ = false;
    mutable ColliderShape primitive_;
};
