// Rigidbody: makes an object move under physics. Its colliders (on the object, and on children without
// a Rigidbody of their own) form its shape.
//
//   auto* rb = piece->AddComponent<Rigidbody>();
//   rb->SetMass(0.2f);
//   rb->AddForce({0, 0, 3});                        // continuous force (newtons) for the next step
//   rb->AddForce({0, 5, 0}, ForceMode::Impulse);    // instant change of momentum
//   rb->SetIsKinematic(true);                       // follows its Transform, pushes others
//
// Dynamic bodies write their pose to the Transform after every step; setting the Transform of one
// teleports it (keeping its velocity). Kinematic bodies take the Transform's pose before every step
// and get the velocity of that motion, so they push dynamic bodies. The centre of mass is the
// object's origin; the body collides by its own object's layer. Cost: getters and forces are direct calls
// into Bullet; mass, kinematic and collider changes rebuild the body before the next step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete,
    Continuous, // swept tests stop fast small bodies from tunnelling through thin colliders
};

namespace RigidbodyConstraints {
enum : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float kg);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float Drag() const { return drag_; } // velocity lost per second: v *= 1 / (1 + drag * dt)
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t Constraints() const { return constraints_; } // RigidbodyConstraints bits
    void SetConstraints(uint32_t freezeBits);
    CollisionDetectionMode CollisionDetection() const { return ccd_; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 Position() const; // the body's pose after the last step (the Transform's before it exists)
    glm::quat Rotation() const;

    // Forces on kinematic bodies are ignored. Every force wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Kinematic: reach this pose during the next step (with the velocity it takes). Dynamic: teleport.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep(); // stops it until something touches it or a force wakes it
    void WakeUp();
    bool IsSleeping() const;

    // The non-trigger colliders that make up its shape (after the next step or query).
    const std::vector<Collider*>& Colliders() const { return solids_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyForce(const glm::vec3& force, const glm::vec3* relPos, ForceMode mode);
    void Moved();

    // Watches the Transform while registered, so the world pushes only bodies that moved.
    struct Watch final : TransformWatcher {
        Rigidbody* self = nullptr;
        void TransformChanged() override { self->Moved(); }
    };

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;

    // Values given before the Bullet body exists.
    glm::vec3 pendingVelocity_{0.f}, pendingAngularVelocity_{0.f};
    glm::vec3 pendingForce_{0.f}, pendingTorque_{0.f};
    bool pendingSleep_ = false;
    // Kinematic moves for the next step.
    bool movePosition_ = false, moveRotation_ = false;
    glm::vec3 moveTargetPosition_{0.f};
    glm::quat moveTargetRotation_{1.f, 0.f, 0.f, 0.f};

    // Bookkeeping owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool queuedDirty_ = false;
    bool queuedMoved_ = false; // waits in the world's list of moved bodies
    bool inWorld_ = false;
    bool usesCompound_ = false;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;   // compound children, in child order
    std::vector<Collider*> triggers_; // trigger colliders moving with it
    int listPos_ = -1;
    uint64_t version_ = 0;
    glm::vec3 builtScale_{1.f};
    int layer_ = 0;
    Watch watch_;
};
