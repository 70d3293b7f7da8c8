// RopeWorld: a scene's rope simulation, stepped after the physics world in every fixed step.
//
//   RopeWorld& ropes = RopeWorld::For(scene);            // made on first use; Rope components do this
//   ropes.Configure({.substeps = 2, .damping = 0.5f});   // scene data, before ropes are built
//   auto c = ropes.Simulation().ContactsReported.Subscribe(
//       [&](const RopeSimulation&, std::span<const RopeContact> contacts) {
//           for (const RopeContact& k : contacts)
//               if (Collider* hit = ropes.ColliderOf(k.colliderIndex)) ... hit->gameObject()->Tag() ...
//       });
//
// Each fixed step, after PhysicsWorld (its step and triggers): the enabled non-trigger sphere, box and
// capsule colliders on `colliderLayers` become the ropes' colliders, at the index Collider::Index() has,
// so a contact's colliderIndex names the same collider in both worlds; pins take their targets' poses;
// the simulation steps once and raises ContactsReported once. After LateUpdate every enabled Rope
// rebuilds its tube mesh.
// Cost per step: one look at each collider the physics world reports as changed (moved, reshaped,
// enabled, disabled, destroyed, relayered), handing over only those whose shape changed, + the solver
// step; no allocation once the lists have grown.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/rope/RopeSimulation.h"

class Collider;
class Rope;

// What the scene data sets for its ropes.
struct RopeWorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 2;               // 1..64
    float damping = 0.5f;           // 1/s
    float particleRadius = 0.0125f; // of the ropes built from now on
    glm::vec3 position{0.0f};       // the simulation's pose: its z is the depth of the rope plane
    uint32_t colliderLayers = ~0u;  // layers whose colliders the ropes touch
};

class RopeWorld final : public SceneSystem {
public:
    static constexpr int kOrder = PhysicsWorld::kOrder + 10;

    static RopeWorld& For(Scene& scene);        // finds or adds the scene's rope world
    static RopeWorld* Find(const Scene& scene); // null when the scene has none

    explicit RopeWorld(Scene& scene);
    ~RopeWorld() override;

    // Bad values are replaced by the defaults with a warning.
    void Configure(const RopeWorldSettings& settings);
    const RopeWorldSettings& Settings() const { return settings_; }

    RopeSimulation& Simulation() { return simulation_; }
    const RopeSimulation& Simulation() const { return simulation_; }

    // The collider behind a contact's colliderIndex, or null when that index held no collider in the
    // last step (or its collider has since been destroyed).
    Collider* ColliderOf(int colliderIndex) const;
    int ColliderCount() const { return colliderCount_; } // handed to the ropes in the last step
    int64_t StepCount() const { return stepCount_; }

    void FixedStep(float dt) override;
    void AfterLateUpdate() override;

private:
    friend class Rope;
    void Register(Rope* rope);
    void Unregister(Rope* rope);
    void GatherColliders();
    void PlaceShape(int index, const ColliderShape* shape); // null: nothing at that index
    PhysicsWorld* Physics() const; // found once it exists; a scene keeps its systems until it dies

    Scene* scene_;
    mutable PhysicsWorld* physics_ = nullptr;
    RopeWorldSettings settings_;
    RopeSimulation simulation_;
    // What the simulation holds at each collider index (the world places all of its colliders).
    struct Placed {
        const Collider* collider = nullptr;
        uint64_t revision = 0; // ColliderShape::revision
    };
    std::vector<Placed> placed_;
    std::vector<int> changes_; // PhysicsWorld::TakeShapeChanges
    bool gathered_ = false;    // every index has been looked at once, on these layers:
    uint32_t gatheredLayers_ = 0;
    std::vector<Rope*> ropes_; // enabled, in enable order
    int colliderCount_ = 0;
    int64_t stepCount_ = 0;
};
