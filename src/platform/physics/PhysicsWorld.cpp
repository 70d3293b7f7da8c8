// PhysicsWorld: registration of components, building their Bullet objects, and the fixed step.
// Triggers are in PhysicsTriggers.cpp, queries in PhysicsQueries.cpp.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

// Bullet treats a mass of zero as an immovable body, so BuildBody raises a dynamic body's mass to
// at least this value.
constexpr float kMinMass = 1e-4f;
constexpr float kSleepLinear = 0.1f;  // m/s: Bullet's 0.8 puts slow small pieces to sleep too early
constexpr float kSleepAngular = 0.1f; // rad/s

// The user index says which type the user pointer holds, so it must be tested before the cast. A
// standalone collider answers with the body it is attached to, if it has one.
Rigidbody* OwnerBodyOf(const btCollisionObject* o) {
    const int f = o->getUserIndex();
    if (f & kBody) return static_cast<Rigidbody*>(o->getUserPointer());
    if (f & kCollider) return static_cast<Collider*>(o->getUserPointer())->AttachedRigidbody();
    return nullptr;
}

bool ScaleChanged(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    // The tolerance is relative for large scales and absolute for small ones. At scale 1 a change
    // above 0.00001 counts, at scale 100 it takes more than 0.001. Callers pass absolute scales,
    // so the maximum of a is its true size.
    return std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.f, std::max({a.x, a.y, a.z}));
}

bool IsIdentity(const btTransform& t) {
    // A quaternion and its negation are the same rotation, hence the inner abs on w. The origin
    // test allows an offset of about 1e-6 units.
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1.f) < 1e-6f;
}

// v *= 1 / (1 + drag * dt) per step, as Bullet's per-second damping factor (1 - d)^dt.
float DragToDamping(float drag, float dt) {
    // With drag 1 and dt 0.02 a step should keep 1 / 1.02 = 0.9804 of the speed. Raised to 1 /
    // 0.02 = 50 that is about 0.371 per second, so d is about 0.629, and Bullet's (1 - 0.629)^0.02
    // gives 0.9804 again. The early return also avoids dividing by a zero dt.
    if (drag <= 0 || dt <= 0) return 0.f;
    return std::clamp(1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt), 0.f, 1.f);
}

} // namespace

// Constant-time removal that does not keep order: the last entry moves into the gap and takes over
// its listPos_. When the item is itself the last entry it is first written over itself, so its
// listPos_ must be set to -1 at the end. A listPos_ of -1 means not in the list, which makes a
// second call harmless.
template <class T> void PhysicsWorld::SwapRemove(std::vector<T*>& list, T* item) {
    const int pos = item->listPos_;
    if (pos < 0) return;
    list[static_cast<size_t>(pos)] = list.back();
    list[static_cast<size_t>(pos)]->listPos_ = pos;
    list.pop_back();
    item->listPos_ = -1;
}

bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept each other: each group bit has to be in the other's mask.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const int fa = oa->getUserIndex(), fb = ob->getUserIndex();
    if ((fa | fb) & kEmpty) return false;
    if ((fa | fb) & kTrigger) {
        // One kHasBody on either side is enough. A static trigger (1 | 4) against a body (2 | 8)
        // passes, while the same trigger against a static collider (1) is dropped here.
        if (!((fa | fb) & kHasBody)) return false;
        Rigidbody* ra = OwnerBodyOf(oa);
        // Two objects without an owner would compare equal as null, so a null owner is accepted
        // before the comparison.
        return !ra || ra != OwnerBodyOf(ob);
    }
    return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
}

PhysicsWorld::Impl::Impl() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    // Bullet fills the pair caches of ghost objects through this callback. Without it the
    // triggers, which are btPairCachingGhostObjects, would not collect any overlaps.
    cache->setInternalGhostPairCallback(&ghostPairs);
    cache->setOverlapFilterCallback(&filter);
    // Statics never move on their own: their bounds are updated when we move them.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
}

// ---- scene system ----

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
    if (PhysicsWorld* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return *scene.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    order = kOrder;
    // Starting from the current version keeps the first PushTransforms from rebuilding everything
    // for a matrix change that predates this world.
    layerMatrixVersion_ = Physics::LayerMatrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // The scene destroys its objects first; anything left is detached so it never calls back.
    for (Rigidbody* rb : bodies_) {
        RemoveFromWorld(rb);
        rb->transform().Unwatch(&rb->watch_);
        rb->world_ = nullptr;
        rb->registered_ = false;
        rb->listPos_ = -1;
    }
    // The Bullet objects belong to the colliders, not to the world, so they are taken out here
    // while impl_ still exists.
    for (Collider* c : standalone_)
        impl_->world.removeCollisionObject(c->object_.get());
    for (Collider* c : slots_) {
        if (!c) continue;
        c->transform().Unwatch(&c->watch_);
        c->world_ = nullptr;
        c->registered_ = false;
        c->body_ = nullptr;
        c->listPos_ = -1;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return impl_->world;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(ToBt(g)); // bodies without gravity keep their flag
}

// The order matters. PushTransforms may mark things dirty for a changed scale or layer, so Sync
// follows it and rebuilds them before Bullet steps. Poses are written back before UpdateTriggers,
// so the Transforms already hold the result of this step by then.
void PhysicsWorld::FixedStep(float dt) {
    PushTransforms();
    Sync();
    impl_->world.stepSimulation(dt, 0); // one step of exactly dt, no substeps of our own
    ++stepCount_;
    PullTransforms();
    UpdateTriggers();
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
    // Registering builds nothing yet: it assigns a slot and a serial, then queues the collider for
    // the next Sync. The slot index survives Unregister and is given up in Release, so disabling
    // and enabling keeps the same index.
    if (c->registered_) return;
    if (c->index_ < 0) {
        if (!freeSlots_.empty()) {
            c->index_ = freeSlots_.back();
            freeSlots_.pop_back();
            slots_[static_cast<size_t>(c->index_)] = c;
        } else {
            c->index_ = static_cast<int>(slots_.size());
            slots_.push_back(c);
        }
    }
    // Each registration gets a new serial, so one index can be told apart before and after a
    // re-enable or a reuse of the slot. Zero is skipped when the counter wraps.
    if (++nextSerial_ == 0) ++nextSerial_;
    c->serial_ = nextSerial_;
    c->registered_ = true;
    c->transform().Watch(&c->watch_);
    NoteShapeChange(c->index_);
    MarkDirty(c);
}

// A queued dirty entry may stay behind, because Sync skips colliders that are no longer
// registered. The index must still be valid for NoteShapeChange, which is why Release frees the
// slot after this call.
void PhysicsWorld::Unregister(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    c->transform().Unwatch(&c->watch_);
    NoteShapeChange(c->index_);
    Detach(c);
}

void PhysicsWorld::Release(Collider* c) {
    Unregister(c);
    // dirtyColliders_ holds raw pointers, so a collider about to go away must leave it.
    // movedColliders_ holds indices instead and copes with an empty or reused slot, so it needs no
    // search.
    if (c->queuedDirty_) {
        std::erase(dirtyColliders_, c);
        c->queuedDirty_ = false;
    }
    if (c->index_ >= 0) {
        slots_[static_cast<size_t>(c->index_)] = nullptr;
        freeSlots_.push_back(c->index_);
        c->index_ = -1;
    }
    c->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->queuedDirty_) return;
    c->queuedDirty_ = true;
    dirtyColliders_.push_back(c);
}

// The flag per index keeps each index in the queue once, however often it changes between two
// reads, so the queue cannot outgrow the number of slots.
void PhysicsWorld::NoteShapeChange(int index) {
    const size_t i = static_cast<size_t>(index);
    if (i >= shapeChangeQueued_.size()) shapeChangeQueued_.resize(std::max(slots_.size(), i + 1));
    if (shapeChangeQueued_[i]) return;
    shapeChangeQueued_[i] = 1;
    shapeChanges_.push_back(index);
}

void PhysicsWorld::TakeShapeChanges(std::vector<int>& out) {
    // The swap hands the caller's old buffer to the queue, so both keep their capacity from call
    // to call. The flags must be cleared as well, or these indices would not be queued again.
    out.swap(shapeChanges_);
    shapeChanges_.clear();
    for (int i : out)
        shapeChangeQueued_[static_cast<size_t>(i)] = 0;
}

// By index, so destroying many colliders at once never searches the list.
void PhysicsWorld::NoteMoved(Collider* c) {
    const size_t i = static_cast<size_t>(c->index_);
    if (i >= movedQueued_.size()) movedQueued_.resize(std::max(slots_.size(), i + 1));
    if (movedQueued_[i]) return;
    movedQueued_[i] = 1;
    movedColliders_.push_back(c->index_);
}

void PhysicsWorld::NoteMoved(Rigidbody* rb) {
    // While PullTransforms writes a body's pose, pulling_ names that body, so its own result is
    // not queued as a move to push back. A different body moved by the same write is still queued.
    if (rb->queuedMoved_ || pulling_ == rb) return;
    rb->queuedMoved_ = true;
    movedBodies_.push_back(rb);
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->listPos_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    rb->transform().Watch(&rb->watch_);
    MarkDirty(rb);
    // Colliders below may have been static or part of another body until now.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->registered_) MarkDirty(c);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    rb->transform().Unwatch(&rb->watch_);
    // The Bullet body leaves the world before the colliders are let go, so Bullet does not step a
    // body whose shapes are being reassigned. body_ itself is kept here.
    RemoveFromWorld(rb);
    SwapRemove(bodies_, rb);
    // Its colliders become static (or join a body further up) at the next sync.
    for (auto* list : {&rb->solids_, &rb->triggers_}) {
        for (Collider* c : *list) {
            c->body_ = nullptr;
            if (c->registered_) MarkDirty(c);
        }
        list->clear();
    }
}

void PhysicsWorld::Release(Rigidbody* rb) {
    Unregister(rb);
    // Both queues hold raw pointers, and the sync and push loops dereference them, so the body
    // must be taken out of each before it goes away.
    if (rb->queuedDirty_) {
        std::erase(dirtyBodies_, rb);
        rb->queuedDirty_ = false;
    }
    if (rb->queuedMoved_) {
        std::erase(movedBodies_, rb);
        rb->queuedMoved_ = false;
    }
    rb->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    if (rb->queuedDirty_) return;
    rb->queuedDirty_ = true;
    dirtyBodies_.push_back(rb);
}

void PhysicsWorld::MarkEverythingDirty() {
    for (Collider* c : slots_)
        if (c && c->registered_) MarkDirty(c);
    for (Rigidbody* rb : bodies_)
        MarkDirty(rb);
}

// ---- building ----

void PhysicsWorld::Sync() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
    // Colliders first: attaching them decides which bodies need a new shape.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i];
        // The flag is cleared before the work, so a change made while building queues the collider
        // again instead of being lost.
        c->queuedDirty_ = false;
        if (c->registered_) Attach(c);
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* rb = dirtyBodies_[i];
        rb->queuedDirty_ = false;
        if (rb->registered_) BuildBody(rb);
    }
    dirtyBodies_.clear();
}

// Walks from the collider's own object up to the root and takes the nearest registered body. A
// body that is not registered is passed over, so a collider under a disabled inner body joins an
// enabled one further up.
Rigidbody* PhysicsWorld::FindOwner(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->Parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->registered_) return rb;
    return nullptr;
}

// Undoes Attach for either kind of collider: a listPos_ of 0 or more means it has its own Bullet
// object, otherwise it may be one of the solids of a body. The object has to leave the world
// before object_ is reset. It does nothing for a collider that was not attached.
void PhysicsWorld::Detach(Collider* c) {
    if (c->listPos_ >= 0) {
        impl_->world.removeCollisionObject(c->object_.get());
        SwapRemove(standalone_, c);
        std::erase(triggers_, c);
    }
    c->object_.reset();
    if (Rigidbody* rb = c->body_) {
        if (std::erase(rb->solids_, c) > 0) {
            // Its compound still points at this shape: keep Bullet away from it until rebuilt.
            RemoveFromWorld(rb);
            MarkDirty(rb);
        }
        std::erase(rb->triggers_, c);
        c->body_ = nullptr;
    }
}

// Decides what a collider becomes. A solid one under a body turns into part of that body's shape
// and gets no Bullet object. A trigger, or a solid without a body, gets its own. Detach runs first
// because shape_ is replaced below, and nothing in the world may still use the old one.
void PhysicsWorld::Attach(Collider* c) {
    Detach(c);
    Transform& t = c->transform();
    Rigidbody* rb = FindOwner(c);
    const glm::vec3 scale = glm::abs(t.LossyScale());
    c->shape_ = c->CreateShape(scale, rb && !c->isTrigger_);
    // The scale, layer and version recorded here are what PushTransforms later compares against to
    // choose between a rebuild, a plain move and nothing.
    c->builtScale_ = scale;
    c->layer_ = c->gameObject()->Layer();
    c->version_ = t.Version();
    c->body_ = rb;
    if (rb && !c->isTrigger_) {
        rb->solids_.push_back(c);
        RemoveFromWorld(rb);
        MarkDirty(rb);
        return;
    }
    if (rb) rb->triggers_.push_back(c);

    std::unique_ptr<btCollisionObject> object;
    int flags = kCollider;
    if (c->isTrigger_) {
        object = std::make_unique<btPairCachingGhostObject>();
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= kTrigger | (rb ? kHasBody : 0);
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    glm::vec3 p;
    glm::quat q;
    c->WorldFrame(p, q);
    object->setCollisionShape(c->shape_.get());
    object->setWorldTransform(ToBt(p, q));
    // The pointer and flags must be set before addCollisionObject, since the pair filter reads
    // them as soon as the broadphase tests the new object.
    object->setUserPointer(c);
    object->setUserIndex(flags);
    object->setFriction(c->material_.friction);
    object->setRestitution(c->material_.bounciness);
    // Group and mask are stored in the broadphase proxy at this point. A later change of layer or
    // layer matrix therefore goes through a rebuild.
    impl_->world.addCollisionObject(object.get(), GroupOfLayer(c->layer_),
                                    static_cast<int>(Physics::LayerCollisionMask(c->layer_)));
    // Triggers stay awake so they see sleeping bodies; statics sleep so they never pair with each other.
    object->forceActivationState(c->isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c->object_ = std::move(object);
    c->listPos_ = static_cast<int>(standalone_.size());
    standalone_.push_back(c);
    if (c->isTrigger_) triggers_.push_back(c);
    NoteMoved(c); // the push passes over it once, as over every collider before it was tracked
}

// The btRigidBody stays alive with its velocities, ready to be added again by BuildBody. The
// inWorld_ check lets Detach, Attach and BuildBody each call this without knowing whether another
// already did.
void PhysicsWorld::RemoveFromWorld(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    impl_->world.removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
}

// Rebuilds the shape, mass and flags while the body is out of the world, then adds it again. It
// reads the shapes made by Attach, so dirty colliders must have been attached first, as Sync does.
void PhysicsWorld::BuildBody(Rigidbody* rb) {
    RemoveFromWorld(rb);
    Transform& t = rb->transform();
    rb->builtScale_ = glm::abs(t.LossyScale());
    rb->version_ = t.Version();
    rb->layer_ = rb->gameObject()->Layer();
    const btTransform frame = ToBt(t.Position(), t.Rotation());
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider frame
    // at (10, 1, 0) becomes the local offset (0, 1, 0).
    const btTransform toBody = frame.inverse();

    // Shape: nothing, the one collider itself, or a compound of all of them.
    btCollisionShape* shape = &impl_->emptyShape;
    int flags = kBody | kHasBody;
    rb->usesCompound_ = false;
    if (rb->solids_.empty()) {
        flags |= kEmpty;
    } else {
        glm::vec3 p;
        glm::quat q;
        rb->solids_[0]->WorldFrame(p, q);
        const btTransform first = toBody * ToBt(p, q);
        // A single collider whose frame matches the body's can be used directly, which spares the
        // compound. Any offset or rotation needs a compound to carry it.
        if (rb->solids_.size() == 1 && IsIdentity(first)) {
            shape = rb->solids_[0]->shape_.get();
        } else {
            if (!rb->compound_)
                rb->compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(rb->solids_.size()));
            // Bullet fills a removed child's place with the last one, so removing from the back
            // moves nothing.
            while (rb->compound_->getNumChildShapes() > 0)
                rb->compound_->removeChildShapeByIndex(rb->compound_->getNumChildShapes() - 1);
            // Children are added to an emptied compound in list order, so child i is solids_[i].
            // Keep the two orders equal.
            for (Collider* c : rb->solids_) {
                c->WorldFrame(p, q);
                rb->compound_->addChildShape(toBody * ToBt(p, q), c->shape_.get());
            }
            shape = rb->compound_.get();
            rb->usesCompound_ = true;
        }
    }

    const float mass = rb->isKinematic_ ? 0.f : std::max(rb->mass_, kMinMass);
    btVector3 inertia(0.f, 0.f, 0.f);
    if (mass > 0) {
        // An empty shape has no volume to derive inertia from, and zero inertia would keep the
        // body from turning. A unit cube gives mass / 6 per axis, so mass 3 gives 0.5.
        if (flags & kEmpty)
            inertia = btVector3(1.f, 1.f, 1.f) * (mass / 6.f); // a unit cube
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    // Velocities and forces held in the pending fields go into the body once, when it is created.
    // Later builds reuse the same btRigidBody, which carries its own motion across the rebuild.
    if (!rb->body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rb->body_ = std::make_unique<btRigidBody>(info);
        rb->body_->setLinearVelocity(ToBt(rb->pendingVelocity_));
        rb->body_->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
        rb->body_->applyCentralForce(ToBt(rb->pendingForce_));
        rb->body_->applyTorque(ToBt(rb->pendingTorque_));
        rb->pendingVelocity_ = rb->pendingAngularVelocity_ = rb->pendingForce_ = rb->pendingTorque_ =
            glm::vec3(0.f);
    } else {
        rb->body_->setCollisionShape(shape);
        rb->body_->setMassProps(mass, inertia);
    }
    btRigidBody* body = rb->body_.get();
    // setMassProps or the constructor has already set or cleared the static flag according to the
    // mass, so the flags are read after that and the static bit is left alone.
    int cf = body->getCollisionFlags() &
             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb->isKinematic_) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (flags & kEmpty) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(cf);
    body->setWorldTransform(frame);
    // With both transforms equal, the next step sees no motion caused by the rebuild. For a
    // kinematic body Bullet would otherwise turn the difference into a velocity.
    body->setInterpolationWorldTransform(frame);
    if (rb->isKinematic_) {
        body->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        body->setInterpolationLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body->setInterpolationAngularVelocity(btVector3(0.f, 0.f, 0.f));
    }
    body->setUserPointer(rb);
    body->setUserIndex(flags);
    // One Bullet body has one friction and one restitution, so the first solid collider supplies
    // them for the whole body.
    const PhysicsMaterial material = rb->solids_.empty() ? PhysicsMaterial{} : rb->solids_[0]->material_;
    body->setFriction(material.friction);
    body->setRestitution(material.bounciness);
    // The world-space inertia depends on the rotation as well as the mass, so it is refreshed once
    // both are set.
    body->updateInertiaTensor();
    impl_->world.addRigidBody(body, GroupOfLayer(rb->layer_),
                              static_cast<int>(Physics::LayerCollisionMask(rb->layer_)));
    rb->inWorld_ = true;
    // This must follow inWorld_ = true, because ConfigureBody returns early for a body outside the
    // world. It also has to follow addRigidBody, which may set the body's gravity itself.
    ConfigureBody(rb);
    // The activation state comes last because addRigidBody puts a zero-mass body to sleep. A
    // dynamic body wakes on every rebuild unless pendingSleep_ asks otherwise, and that request is
    // used up by one build.
    if (rb->isKinematic_) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb->pendingSleep_) {
        body->forceActivationState(ISLAND_SLEEPING);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.f);
    }
    rb->pendingSleep_ = false;
    NoteMoved(rb); // pending kinematic moves are pushed next step, as before it was tracked
}

// Applies the settings that need no new shape or mass. Each one is written in both directions, on
// and off, so it can be run again at any time on a body in the world.
void PhysicsWorld::ConfigureBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    if (!body || !rb->inWorld_) return; // the next build applies everything
    const float dt = Time::FixedDeltaTime();
    body->setDamping(DragToDamping(rb->drag_, dt), DragToDamping(rb->angularDrag_, dt));
    const uint32_t k = rb->constraints_;
    // A factor of 0 cancels motion along or around that axis and 1 leaves it free.
    auto free = [k](uint32_t bit) { return (k & bit) ? 0.f : 1.f; };
    body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                    free(RigidbodyConstraints::FreezePositionY),
                                    free(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                     free(RigidbodyConstraints::FreezeRotationY),
                                     free(RigidbodyConstraints::FreezeRotationZ)));
    if (rb->useGravity_ && !rb->isKinematic_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(impl_->world.getGravity());
    } else {
        // The flag is needed along with the zero gravity: without it a later SetGravity on the
        // world would overwrite the zero.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0.f, 0.f, 0.f));
    }
    if (rb->ccd_ == CollisionDetectionMode::Continuous && !rb->solids_.empty()) {
        // Sweep a sphere inside the smallest half size once a step moves farther than that.
        btVector3 mn, mx;
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        // For bounds of 1 x 0.2 x 2 the smallest half size is 0.1, giving a threshold of 0.1 and a
        // sphere radius of 0.08. The floor keeps the threshold above zero, which Bullet reads as
        // sweeping turned off.
        const float h = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        body->setCcdMotionThreshold(h);
        body->setCcdSweptSphereRadius(h * 0.8f);
    } else {
        body->setCcdMotionThreshold(0.f);
        body->setCcdSweptSphereRadius(0.f);
    }
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// ---- stepping ----

void PhysicsWorld::PushTransforms() {
    if (layerMatrixVersion_ != Physics::LayerMatrixVersion()) {
        layerMatrixVersion_ = Physics::LayerMatrixVersion();
        // Masks are fixed when an object is added, so a new layer matrix takes effect by adding
        // everything again in the Sync that follows.
        MarkEverythingDirty();
    }
    // Only what moved, in list order: Bullet's broadphase sees the same updates in the same order as a
    // pass over every body and collider would make.
    std::sort(movedBodies_.begin(), movedBodies_.end(),
              [](const Rigidbody* a, const Rigidbody* b) { return a->listPos_ < b->listPos_; });
    for (Rigidbody* rb : movedBodies_) {
        rb->queuedMoved_ = false;
        // A body queued as dirty is skipped because its rebuild reads the current pose anyway.
        if (rb->listPos_ < 0 || rb->queuedDirty_ || !rb->inWorld_) continue;
        if (rb->gameObject()->Layer() != rb->layer_) {
            MarkDirty(rb);
            continue;
        }
        Transform& t = rb->transform();
        btRigidBody* body = rb->body_.get();
        if (t.Version() != rb->version_) {
            // The scale is baked into the shapes, so the solids are queued too: Attach makes their
            // shapes anew and the body is then built from them.
            if (ScaleChanged(glm::abs(t.LossyScale()), rb->builtScale_)) {
                MarkDirty(rb);
                for (Collider* c : rb->solids_)
                    MarkDirty(c);
                continue;
            }
            const btTransform x = ToBt(t.Position(), t.Rotation());
            body->setWorldTransform(x);
            // A kinematic body keeps its previous pose here, so the step derives its velocity.
            if (!rb->isKinematic_) {
                body->setInterpolationWorldTransform(x);
                // A sleeping body moved by its Transform must wake, or it could stay hanging at
                // the new place.
                body->activate(true);
            }
            rb->version_ = t.Version();
        }
        // The targets replace just the parts that were asked for, on top of the pose already in
        // Bullet. The Transform follows in PullTransforms, which also clears the two flags.
        if (rb->isKinematic_ && (rb->movePosition_ || rb->moveRotation_)) {
            btTransform x = body->getWorldTransform();
            if (rb->movePosition_) x.setOrigin(ToBt(rb->moveTargetPosition_));
            if (rb->moveRotation_) x.setRotation(ToBt(rb->moveTargetRotation_));
            body->setWorldTransform(x);
        }
    }
    movedBodies_.clear();
    // An index may refer to a slot emptied since it was queued. Such entries sort to the front
    // with -1 and are skipped below.
    const auto listPos = [this](int index) {
        const Collider* c = slots_[static_cast<size_t>(index)];
        return c ? c->listPos_ : -1;
    };
    std::sort(movedColliders_.begin(), movedColliders_.end(),
              [&](int a, int b) { return listPos(a) < listPos(b); });
    for (int index : movedColliders_) {
        movedQueued_[static_cast<size_t>(index)] = 0;
        Collider* c = slots_[static_cast<size_t>(index)];
        if (!c || c->listPos_ < 0 || c->queuedDirty_) continue;
        if (c->gameObject()->Layer() != c->layer_) {
            MarkDirty(c);
            continue;
        }
        Transform& t = c->transform();
        // Attach queues each new standalone collider once, and its version still matches unless it
        // moved since, so that entry ends here.
        if (t.Version() == c->version_) continue;
        if (ScaleChanged(glm::abs(t.LossyScale()), c->builtScale_)) {
            MarkDirty(c);
            continue;
        }
        glm::vec3 p;
        glm::quat q;
        c->WorldFrame(p, q);
        c->object_->setWorldTransform(ToBt(p, q));
        impl_->world.updateSingleAabb(c->object_.get());
        c->version_ = t.Version();
    }
    movedColliders_.clear();
}

PhysicsWorld::BodyCounts PhysicsWorld::CountBodies() const {
    BodyCounts n;
    for (const Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || rb->isKinematic_) continue;
        ++n.total;
        n.awake += rb->body_->isActive() ? 1 : 0;
    }
    return n;
}

void PhysicsWorld::PullTransforms() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        const btRigidBody* body = rb->body_.get();
        Transform& t = rb->transform();
        const btTransform& x = body->getWorldTransform();
        pulling_ = rb;
        if (rb->isKinematic_) {
            // Without a requested move the Transform leads a kinematic body, so there is nothing
            // to write back.
            if (!rb->movePosition_ && !rb->moveRotation_) continue;
            if (rb->movePosition_ && rb->moveRotation_)
                t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
            else if (rb->movePosition_)
                t.SetPosition(ToGlm(x.getOrigin()));
            else
                t.SetRotation(ToGlm(x.getRotation()));
            rb->movePosition_ = rb->moveRotation_ = false;
        } else {
            // A sleeping body has not moved, and leaving its Transform alone keeps its version
            // unchanged.
            if (!body->isActive()) continue;
            t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
        }
        // Recording the version after the write makes the next push see this pose as already known
        // to Bullet.
        rb->version_ = t.Version();
    }
    // Cleared after the loop, so later moves of the last body are queued as usual.
    pulling_ = nullptr;
}
