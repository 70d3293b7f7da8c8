/*
 * Routes settings, velocities and forces to a Bullet body that may not exist yet. While body_ is
 * null, velocities, forces and sleep requests collect in the pending fields, and the pose getters
 * read the Transform; once it exists, calls act on it directly. Mass and kinematic changes mark
 * the body dirty in the PhysicsWorld, whereas gravity, drag, constraints and collision detection
 * go through ConfigureBody. OnEnable supplies the world pointer that these setters need to reach
 * it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

Rigidbody::Rigidbody() {
    watch_.self = this;
}

Rigidbody::~Rigidbody() {
    // Members are destroyed after this body runs, so body_ and the collider lists still exist
    // while the world releases them.
    if (world_) world_->Release(this);
    if (gameObject()) transform().Unwatch(&watch_);
}

void Rigidbody::Moved() {
    // listPos_ starts at -1, and while it is negative a Transform change is not passed on.
    if (world_ && listPos_ >= 0) world_->NoteMoved(this);
}

void Rigidbody::OnEnable() {
    world_ = &PhysicsWorld::For(scene());
    world_->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::SetMass(float kg) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected along with zero and negatives; isfinite catches infinity.
    if (!(kg > 0.f) || !std::isfinite(kg)) {
        Log::Warning("Rigidbody on '", gameObject() ? gameObject()->Name() : std::string("?"),
                     "': mass must be positive, got ", kg, "; keeping ", mass_);
        return;
    }
    mass_ = kg;
    if (registered_) world_->MarkDirty(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Targets set in the old mode are dropped, so a leftover move cannot take effect after a
    // switch back to kinematic.
    movePosition_ = moveRotation_ = false;
    if (registered_) world_->MarkDirty(this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) world_->ConfigureBody(this);
}

void Rigidbody::SetDrag(float drag) {
    // With 0 as the first argument NaN also becomes 0, since 0 < NaN is false and std::max then
    // keeps the first.
    drag_ = std::max(0.f, drag);
    if (world_) world_->ConfigureBody(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.f, drag);
    if (world_) world_->ConfigureBody(this);
}

void Rigidbody::SetConstraints(uint32_t freezeBits) {
    constraints_ = freezeBits & RigidbodyConstraints::FreezeAll;
    if (world_) world_->ConfigureBody(this);
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    ccd_ = mode;
    if (world_) world_->ConfigureBody(this);
}

glm::vec3 Rigidbody::Velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return; // a kinematic body's velocity comes from its motion
    body_->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so without this the new velocity would have no
    // effect until something else woke it.
    body_->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

glm::vec3 Rigidbody::Position() const {
    return body_ ? ToGlm(body_->getWorldTransform().getOrigin()) : transform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return body_ ? ToGlm(body_->getWorldTransform().getRotation()) : transform().Rotation();
}

void Rigidbody::ApplyForce(const glm::vec3& force, const glm::vec3* worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    // SetMass changes mass_ before the body is rebuilt, so the mass Bullet will divide by is read
    // back from the body. With 2 kg still in the body and 4 kg requested, an acceleration of 3
    // becomes a force of 6 and yields 3 again.
    const float mass = body_ && body_->getInvMass() > 0.f ? 1.f / body_->getInvMass() : mass_;
    const bool continuous = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    const glm::vec3 f =
        (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? force * mass : force;
    if (!body_) {
        // Without a body an impulse turns into velocity at once: 10 newton-seconds on 2 kg adds 5
        // m/s.
        if (continuous)
            pendingForce_ += f;
        else
            pendingVelocity_ += f / mass;
        return;
    }
    if (worldPoint) {
        // Bullet expects the offset from the centre of mass in world axes, not a world point: (1,
        // 2, 0) on a body at (1, 0, 0) gives (0, 2, 0).
        const btVector3 rel = ToBt(*worldPoint) - body_->getWorldTransform().getOrigin();
        if (continuous)
            body_->applyForce(ToBt(f), rel);
        else
            body_->applyImpulse(ToBt(f), rel);
    } else if (continuous) {
        body_->applyCentralForce(ToBt(f));
    } else {
        body_->applyCentralImpulse(ToBt(f));
    }
    body_->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    ApplyForce(force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    ApplyForce(force, &worldPoint, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    if (!body_) {
        if (mode == ForceMode::Force) pendingTorque_ += torque;
        if (mode == ForceMode::VelocityChange) pendingAngularVelocity_ += torque;
        return;
    }
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: scale by it first.
    const btMatrix3x3& invInertia = body_->getInvInertiaTensorWorld();
    // Bullet multiplies torque by the inverse inertia, so an acceleration is premultiplied by the
    // inertia to cancel it. A near-singular matrix cannot be inverted, and the request is then
    // dropped.
    const bool invertible = std::abs(invInertia.determinant()) > 1e-12f;
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        if (invertible) body_->applyTorque(invInertia.inverse() * t);
        break;
    case ForceMode::VelocityChange:
        // The factor works per axis, so an axis with factor 0 gains no spin.
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    }
    body_->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!isKinematic_) {
        transform().SetPosition(position);
        return;
    }
    movePosition_ = true;
    moveTargetPosition_ = position;
    Moved();
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!isKinematic_) {
        transform().SetRotation(rotation);
        return;
    }
    moveRotation_ = true;
    moveTargetRotation_ = glm::normalize(rotation);
    Moved();
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    if (!body_) {
        pendingSleep_ = true;
        return;
    }
    // Velocities are zeroed before the state changes, or the body would resume its old motion on
    // waking.
    body_->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    body_->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    pendingSleep_ = false;
    if (body_ && !isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ ? body_->getActivationState() == ISLAND_SLEEPING : pendingSleep_;
}
