// RopeSimulation: the world of every rope particle, stepped by its owner at a fixed time step.
//
//   RopeSimulation sim;                                  // gravity, substeps, damping in Settings()
//   RopeActor rope(sim, points);                         // ropes add their particles to the pool
//   int ground = sim.AddCollider({RopeColliderKind::Box, {0, -1, 0}});
//   auto c = sim.ContactsReported.Subscribe([](const RopeSimulation&, std::span<const RopeContact>) {});
//   sim.Step(0.02f);
//
// Each Step finds contacts once (speculatively, for the whole step), then per substep
//   predict -> move pins -> relax distances -> tethers -> exact chain solve, twice
//   -> collide -> update velocities -> damp
// and at the end raises ContactsReported. A coarse rope (RopeActor::SetCoarse) sits the early
// substeps out and takes the last as one substep of the whole step. Distances follow XPBD with compliance and
// small steps. Cost per step: substeps x O(particles + constraints + contacts) plus particles x colliders
// bounding-box tests. No allocation once pools and lists have grown.
// Particle positions are in world space; the simulation's own Position only marks the rope plane.
// Ropes must be destroyed before their simulation.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Event.h"
#include "platform/rope/ChainSolver.h"
#include "platform/rope/ParticleContacts.h"
#include "platform/rope/ParticlePool.h"
#include "platform/rope/RopeCollider.h"
#include "platform/rope/RopeContact.h"

class RopeActor;

struct RopeSimulationSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 2;            // per Step, 1..64
    float damping = 0.5f;        // 1/s: velocities decay as exp(-damping x time)
    float contactOffset = 0.02f; // contacts closer than this (surface to surface) are reported
};

struct RopeParticleOwner {
    RopeActor* actor = nullptr;
    int indexInRope = -1;
};

class RopeSimulation {
public:
    explicit RopeSimulation(const RopeSimulationSettings& settings = {});
    ~RopeSimulation();
    RopeSimulation(const RopeSimulation&) = delete;
    RopeSimulation& operator=(const RopeSimulation&) = delete;

    RopeSimulationSettings& Settings() { return settings_; }
    const RopeSimulationSettings& Settings() const { return settings_; }

    // World pose of the simulation; its z is the depth of the rope plane.
    glm::vec3 Position() const { return position_; }
    void SetPosition(glm::vec3 position) { position_ = position; }

    // Advances every rope by dt seconds; raises ContactsReported once at the end.
    void Step(float dt);

    // Particles by simulation index (free slots read as zero velocity, inverse mass 0).
    std::span<const glm::vec4> ParticlePositions() const { return particles_.positions; }
    std::span<glm::vec4> ParticlePositions() { return particles_.positions; }
    std::span<const glm::vec4> ParticleVelocities() const { return particles_.velocities; }
    std::span<glm::vec4> ParticleVelocities() { return particles_.velocities; }
    bool IsParticleActive(int index) const { return particles_.IsActive(index); }
    int ActiveParticleCount() const { return particles_.ActiveCount(); }
    // {nullptr, -1} for a free or unknown index; inline: the contact handlers ask it for every contact
    RopeParticleOwner ParticleOwner(int index) const {
        if (!particles_.IsActive(index)) return {};
        return {particles_.owner[size_t(index)], particles_.indexInOwner[size_t(index)]};
    }
    int SimplexParticle(int simplexIndex) const; // simulation index, or -1

    // Colliders, addressed by the index the contacts carry. A removed index is reused by the next Add.
    int AddCollider(const RopeCollider& collider);
    void SetCollider(int index, const RopeCollider& collider);
    void RemoveCollider(int index);
    const RopeCollider* Collider(int index) const; // nullptr when unused
    // For owners that mirror another world's collider indices: Clear marks every index unused (storage
    // kept, O(indices)); Place puts a collider at a chosen index, growing the list to reach it.
    void ClearColliders();
    void PlaceCollider(int index, const RopeCollider& collider);
    const void* ColliderOf(int colliderIndex) const {
        return Collider(colliderIndex) ? Collider(colliderIndex)->user : nullptr;
    }

    // Every particle–collider contact of all ropes, once per step (also when empty).
    Event<const RopeSimulation&, std::span<const RopeContact>> ContactsReported;

    // For RopeActor: the particle pool its particles live in.
    ParticlePool& Particles() { return particles_; }
    const ParticlePool& Particles() const { return particles_; }

private:
    friend class RopeActor;
    void Register(RopeActor* actor);
    void Unregister(RopeActor* actor);

    void FindContacts(float dt);
    void Predict(float h);
    void MovePins(float stepFraction);
    void GatherChains(float h, float dt); // the ropes' chains for this step's solves
    void RelaxDistances(std::span<const DistanceChain> chains);
    void SolveChains(std::span<const DistanceChain> chains);
    // Coarse ropes sit the early substeps out (their particles put back after each) and take the last
    // one as a single substep of the whole step.
    void SaveCoarse();
    void RestoreCoarse();
    void PredictCoarse(float dt);
    void UpdateCoarseVelocities(float dt);
    void SolveTethers(bool lastSubstep); // coarse ropes' only in the last
    void SolveContacts();
    void UpdateVelocities(float h); // then damps them
    void FinishPins();
    void ReportContacts();

    RopeSimulationSettings settings_;
    glm::vec3 position_{0.0f};
    ParticlePool particles_;
    std::vector<RopeActor*> actors_;

    void StoreCollider(size_t index, const RopeCollider& collider);

    std::vector<RopeCollider> colliders_;
    std::vector<uint8_t> colliderUsed_;
    std::vector<ColliderBound> colliderBounds_; // by index, kept with the collider
    std::vector<ColliderBound> nearColliders_;
    std::vector<ColliderBound> reachable_; // near any rope this step
    std::vector<ReachBox> reaches_;        // each rope's, by actor

    std::vector<ParticleContact> contacts_;
    std::vector<RopeContact> reported_;
    int sweeps_ = 0; // alternates which half of each sweep goes first
    ChainScratch chainScratch_;
    std::vector<DistanceChain> chains_;     // every rope's, for this step
    std::vector<DistanceChain> fineChains_; // those of the ropes that are not coarse
    std::vector<int> coarseParticles_;      // simulation indices, for this step
    std::vector<glm::vec4> coarseSaved_;    // position, previous, velocity of each
};
