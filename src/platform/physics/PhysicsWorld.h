// PhysicsWorld: a scene's rigid-body world on Bullet, stepped once per fixed step (a SceneSystem).
//
//   PhysicsWorld& world = PhysicsWorld::For(scene);     // made on first use; components do this
//   world.SetGravity({0, -9.81f, 0});
//   std::vector<ColliderShape> shapes;
//   world.CollectShapes(shapes);                        // the rope's analytic colliders
//   Collider* c = world.ColliderByIndex(shapes[0].index);
//
// Each step: apply pending enables and changes; push the poses of kinematic bodies, static colliders
// and triggers whose Transform moved; one Bullet step of exactly `dt`; write dynamic poses back to
// their Transforms; report triggers.
//
// Triggers: a trigger and another collider overlap when their shapes touch (not just their bounds).
// Each step of an overlap calls OnTriggerStay(other); the first step calls OnTriggerEnter(other) just
// before it. Both go to the enabled components of each collider's object and, when the collider sits
// on a child of its Rigidbody, of the Rigidbody's object; each side receives the other collider. A
// pair reports only when at least one side moves with a Rigidbody, never within one Rigidbody. A
// pair ends silently when either side is disabled or destroyed; re-enabling enters again. Callbacks
// may destroy or deactivate anything.
//
// Cost per step: a version compare per body and static collider that moved (their Transforms tell the
// world), Bullet's step, a pass over the trigger candidates. No allocation in steady state.
#pragma once

#include "platform/core/Scene.h"
#include "platform/math/Ray.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;
class Collider;
class Rigidbody;

class PhysicsWorld final : public SceneSystem {
public:
    static constexpr int kOrder = 100; // systems that read poses after the step (rope) go later

    static PhysicsWorld& For(Scene& scene);        // finds or adds the scene's world
    static PhysicsWorld* Find(const Scene& scene); // null when the scene has none

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    int64_t StepCount() const { return stepCount_; }
    // Dynamic bodies in the world, and those Bullet still simulates (not asleep). Cost: one pass.
    struct BodyCounts {
        int total = 0, awake = 0;
    };
    BodyCounts CountBodies() const;
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& g);

    // Queries (Physics:: forwards here). Triggers are never hit.
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit);
    int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, RaycastHit& hit);
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out);

    // Enabled non-trigger sphere, box and capsule colliders at their Transforms' current poses.
    // Clears `out` first. Cost: one cached entry per collider; recomputed only for moved ones.
    void CollectShapes(std::vector<ColliderShape>& out) const;
    // The entry of the above for the collider at `index` if it is on `layerMask`, or null: a pointer
    // into the collider's cache (a collider off the mask costs no primitive), current until something
    // moves or changes; a shape whose revision is the one seen before is unchanged.
    const ColliderShape* ShapeAt(int index, uint32_t layerMask) const;
    // Indices whose entry above may have changed since the last call (enabled, disabled, destroyed,
    // moved, reshaped, moved to another layer), each once, in no particular order; the rest are as
    // they were. For one reader per world (the rope world). Replaces `out`.
    void TakeShapeChanges(std::vector<int>& out);
    Collider* ColliderByIndex(int index) const; // null when out of range or destroyed
    int ColliderIndexLimit() const { return static_cast<int>(slots_.size()); } // every index is below

    // Applies pending enables and changes now (steps and queries do this themselves).
    void Sync();
    btDiscreteDynamicsWorld& Bullet();
    // The collider behind a Bullet object (`childIndex`: the compound child, or -1); null for none.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct TriggerPair {
        uint64_t key; // the two serials, lower first
        int indexA, indexB;
        uint32_t serialA, serialB;
        bool operator<(const TriggerPair& o) const { return key < o.key; }
    };

    // Called by the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Release(Collider* c); // destructor
    void MarkDirty(Collider* c);
    void NoteShapeChange(int index);
    void NoteMoved(Collider* c);
    void NoteMoved(Rigidbody* rb);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Release(Rigidbody* rb);
    void MarkDirty(Rigidbody* rb);
    void ConfigureBody(Rigidbody* rb);

    // Building.
    void Attach(Collider* c);
    void Detach(Collider* c);
    void BuildBody(Rigidbody* rb);
    void RemoveFromWorld(Rigidbody* rb);
    Rigidbody* FindOwner(const Collider* c) const;
    void MarkEverythingDirty();
    template <class T> static void SwapRemove(std::vector<T*>& list, T* item);

    // Stepping.
    void PushTransforms();
    void PullTransforms();
    void UpdateTriggers();
    void Deliver(const TriggerPair& p, bool enter);
    void DeliverTo(int selfIndex, uint32_t selfSerial, int argIndex, uint32_t argSerial, bool toBody,
                   bool enter);
    Collider* LiveCollider(int index, uint32_t serial) const;
    void AddPair(const Collider* a, const Collider* b);
    static void FillHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance,
                        RaycastHit& hit);

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> slots_; // by Collider::Index()
    std::vector<int> freeSlots_;
    std::vector<Collider*> standalone_; // colliders with their own Bullet object (static or trigger)
    std::vector<Collider*> triggers_;   // the trigger subset of standalone_
    std::vector<Rigidbody*> bodies_;    // registered
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    // Standalone colliders and bodies whose pose, layer or kinematic move changed since the last push.
    std::vector<int> movedColliders_; // by Collider::Index(); a reused index costs one more look
    std::vector<uint8_t> movedQueued_;
    std::vector<Rigidbody*> movedBodies_;
    const Rigidbody* pulling_ = nullptr; // its own pull is no move to push back
    std::vector<int> shapeChanges_;      // TakeShapeChanges
    std::vector<uint8_t> shapeChangeQueued_;
    std::vector<TriggerPair> pairs_, previousPairs_;
    struct RawHit {
        Collider* collider;
        float fraction;
        glm::vec3 normal;
    };
    std::vector<RawHit> rawHits_;
    uint32_t nextSerial_ = 0;
    uint64_t shapeRevision_ = 0; // last ColliderShape::revision handed out
    uint64_t layerMatrixVersion_ = 0;
    int64_t stepCount_ = 0;
};
