// RopeActor: one rope, an ordered list of elements over particles of its RopeSimulation.
//
//   RopeActor rope(sim, StraightRopePoints(a, b, 60));   // 60 particles, 59 elements
//   rope.Pin(0, nozzlePose);                             // then SetPinPose(0, ...) every step
//   rope.TearAt(12); rope.RebuildConstraints();          // constraints follow Elements from the next step
//   auto c = rope.Torn.Subscribe([](RopeActor&, const RopeTear&) {});
//
// Particles are addressed two ways: by simulation index (what elements hold) and by index in the rope
// (stable slot of this rope; what RopeSimulation::ParticleOwner returns). Edits are O(elements) at most
// and allocate only when the rope grows past its largest size so far.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/rope/DistanceConstraints.h"
#include "platform/rope/RopeElement.h"
#include "platform/rope/RopePin.h"
#include "platform/rope/TetherConstraints.h"

class RopeSimulation;

struct RopeActorSettings {
    float particleMass = 0.1f;
    float particleRadius = 0.0125f;
    float compliance = 0.0f; // stretch compliance in m/N; 0 = the rope does not stretch
    bool tethers = true;     // tie pinned pieces to their pins so that hanging rope cannot stretch
};

struct RopeTear {
    int element = -1;     // index in Elements
    int particle = -1;    // the particle that was shared (simulation index)
    int newParticle = -1; // its copy, now on the far side of the split
};

// `count` points evenly spaced from `from` to `to` (count >= 2).
std::vector<glm::vec3> StraightRopePoints(glm::vec3 from, glm::vec3 to, int count);

class RopeActor {
public:
    // One particle per point and one element between each pair; rest lengths are the distances.
    RopeActor(RopeSimulation& simulation, std::span<const glm::vec3> points,
              const RopeActorSettings& settings = {});
    ~RopeActor();
    RopeActor(const RopeActor&) = delete;
    RopeActor& operator=(const RopeActor&) = delete;

    RopeSimulation& Simulation() const { return *simulation_; }
    const RopeActorSettings& Settings() const { return settings_; }
    const std::vector<RopeElement>& Elements() const { return elements_; }
    float RestLength() const { return restLength_; }

    // Slots in the rope; a disabled slot reads -1 until a new particle reuses it.
    int ParticleSlotCount() const { return int(slots_.size()); }
    int SimulationIndex(int indexInRope) const;
    int IndexInRope(int simulationIndex) const; // -1 if not a particle of this rope

    // Splits the rope at `element` by giving one side a copy of the shared particle. Elements keep
    // their order and count. Returns false (and raises nothing) when the element is not joined to a
    // neighbour. Raises Torn.
    bool TearAt(int element);
    Event<RopeActor&, const RopeTear&> Torn;

    // Takes the particle out of the simulation: it no longer moves, collides or is reported.
    void DisableParticle(int indexInRope);

    // Element edits; RestLength follows each edit.
    void RemoveElement(int index);
    void SetElementParticleB(int index, int particle);
    void InsertElement(int index, const RopeElement& element);
    void SetElement(int index, const RopeElement& element);

    // Adds a particle to the rope (as a cursor does); returns its simulation index.
    int AddParticle(glm::vec3 position, glm::vec3 velocity);

    // Arc length along its piece at each element's particleA, from the start of that piece.
    void RecomputeRestPositions();
    float RestPosition(int element) const;
    void RecomputeRestLength();
    // From the next step on, the rope's constraints are its Elements (joined or not), and the tethers
    // run from each pin along the elements joined to it.
    void RebuildConstraints();
    std::span<const DistanceConstraint> Constraints() const { return constraints_; }
    std::span<const TetherConstraint> Tethers() const { return tethers_; }

    // Holds a particle at `localOffset` in `pose`; the owner moves the pose with SetPinPose.
    // Pin and Unpin rebuild the tethers.
    void Pin(int indexInRope, const RopePose& pose, glm::vec3 localOffset = glm::vec3(0.0f));
    void SetPinPose(int indexInRope, const RopePose& pose);
    void Unpin(int indexInRope);
    bool IsPinned(int indexInRope) const;
    std::span<RopePin> Pins() { return pins_; }

    // A coarse rope takes one substep of the whole step while the others take the simulation's
    // substeps: about half its cost, for ropes nobody looks at closely.
    void SetCoarse(bool coarse) { coarse_ = coarse; }
    bool Coarse() const { return coarse_; }

private:
    friend class RopeSimulation;
    bool ValidElement(int index, const char* operation) const;
    int AddSlot(int simulationIndex);
    RopePin* FindPin(int simulationIndex);
    void RebuildTethers();
    void AddTether(int particle, int anchor, float distance);
    void Detach() { simulation_ = nullptr; }

    RopeSimulation* simulation_;
    RopeActorSettings settings_;
    std::vector<RopeElement> elements_;
    std::vector<float> restPositions_;
    std::vector<DistanceConstraint> constraints_;
    std::vector<TetherConstraint> tethers_;
    std::vector<int> slots_; // index in rope -> simulation index (-1 = free)
    std::vector<int> freeSlots_;
    std::vector<RopePin> pins_;
    float restLength_ = 0;
    bool coarse_ = false;
};
