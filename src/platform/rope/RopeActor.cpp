/*
 * Keeps a rope as an ordered element list and derives its constraints, tethers and rest positions
 * from it. Element edits update the list and the total rest length, but the derived data stays as
 * it was until RebuildConstraints and RecomputeRestPositions run. Elements, constraints and pins
 * name particles by simulation index, while slots_ maps the rope's own indices to those. Pinning
 * works through the pool's inverse mass, with the old value kept in the pin.
 */
#include "platform/rope/RopeActor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/rope/RopeSimulation.h"

std::vector<glm::vec3> StraightRopePoints(glm::vec3 from, glm::vec3 to, int count) {
    std::vector<glm::vec3> points;
    if (count < 2) {
        Log::Warning("StraightRopePoints: ", count, " points asked, making 2");
        count = 2;
    }
    points.reserve(size_t(count));
    // Both ends are included: 3 points sit at 0, 0.5 and 1 of the way. The minimum of 2 keeps the
    // divisor above zero.
    for (int i = 0; i < count; ++i)
        points.push_back(glm::mix(from, to, float(i) / float(count - 1)));
    return points;
}

RopeActor::RopeActor(RopeSimulation& simulation, std::span<const glm::vec3> points,
                     const RopeActorSettings& settings)
    : simulation_(&simulation), settings_(settings) {
    // Written as a negation so that NaN is caught too. AddParticle divides by this mass.
    if (!(settings_.particleMass > 0.0f)) {
        Log::Warning("RopeActor: particle mass ", settings_.particleMass, " is not positive, using 0.1");
        settings_.particleMass = 0.1f;
    }
    if (settings_.compliance < 0.0f) settings_.compliance = 0.0f;
    if (points.size() < 2) Log::Warning("RopeActor: ", points.size(), " points make no element");
    simulation_->Register(this);
    for (const glm::vec3& p : points)
        AddParticle(p, glm::vec3(0.0f));
    // A new rope has no free slots, so AddParticle filled slots_ in point order and slots_[i]
    // belongs to points[i].
    for (size_t i = 1; i < points.size(); ++i)
        elements_.push_back({slots_[i - 1], slots_[i], glm::distance(points[i - 1], points[i])});
    RecomputeRestLength();
    RecomputeRestPositions();
    // Comes after the particles have owners, because elements whose ends fail IndexInRope are left
    // out.
    RebuildConstraints();
}

RopeActor::~RopeActor() {
    // After Detach there is no simulation to give the particles back to.
    if (!simulation_) return;
    ParticlePool& pool = simulation_->Particles();
    for (int p : slots_)
        if (p >= 0) pool.Remove(p);
    simulation_->Unregister(this);
}

int RopeActor::SimulationIndex(int indexInRope) const {
    if (indexInRope < 0 || size_t(indexInRope) >= slots_.size()) return -1;
    return slots_[size_t(indexInRope)];
}

int RopeActor::IndexInRope(int simulationIndex) const {
    const RopeParticleOwner owner = simulation_->ParticleOwner(simulationIndex);
    // The owner is compared because a freed simulation index may since have gone to another rope.
    return owner.actor == this ? owner.indexInRope : -1;
}

int RopeActor::AddParticle(glm::vec3 position, glm::vec3 velocity) {
    ParticlePool& pool = simulation_->Particles();
    // Add clears velocity and owner, so both are set after it. It can also reallocate the pool's
    // arrays, so no reference to an entry may be held across this call.
    const int p = pool.Add(position, 1.0f / settings_.particleMass, settings_.particleRadius);
    pool.velocities[size_t(p)] = glm::vec4(velocity, 0.0f);
    pool.owner[size_t(p)] = this;
    pool.indexInOwner[size_t(p)] = AddSlot(p);
    return p;
}

// Reuses the most recently freed slot before growing, and never moves a live one, which keeps
// indices in the rope stable.
int RopeActor::AddSlot(int simulationIndex) {
    if (!freeSlots_.empty()) {
        const int slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[size_t(slot)] = simulationIndex;
        return slot;
    }
    slots_.push_back(simulationIndex);
    return int(slots_.size()) - 1;
}

bool RopeActor::ValidElement(int index, const char* operation) const {
    if (index >= 0 && size_t(index) < elements_.size()) return true;
    Log::Warning("RopeActor::", operation, ": no element ", index, " (rope has ", elements_.size(), ")");
    return false;
}

// Tearing element 1 of (0,1) (1,2) with copy 3 gives (0,1) (3,2); tearing element 0 gives (0,3)
// (1,2). The constraints still join the old particles until RebuildConstraints is called.
bool RopeActor::TearAt(int element) {
    if (!ValidElement(element, "TearAt")) return false;
    const size_t e = size_t(element);

    // Split where the element is joined to a neighbour: before it if possible, else after it
    const bool joinedBefore = e > 0 && elements_[e - 1].particleB == elements_[e].particleA;
    const bool joinedAfter = e + 1 < elements_.size() && elements_[e + 1].particleA == elements_[e].particleB;
    if (!joinedBefore && !joinedAfter) return false;
    const int shared = joinedBefore ? elements_[e].particleA : elements_[e].particleB;

    // The copy starts where the shared particle is, moving as it moves, but is never pinned
    const ParticlePool& pool = simulation_->Particles();
    // Taken by value, since AddParticle may reallocate the arrays they come from.
    const glm::vec3 position(pool.positions[size_t(shared)]);
    const glm::vec3 velocity(pool.velocities[size_t(shared)]);
    const int copy = AddParticle(position, velocity);
    if (joinedBefore)
        elements_[e].particleA = copy;
    else
        elements_[e].particleB = copy;

    // Raised once the element holds the copy, so handlers see the rope already split.
    Torn.Raise(*this, RopeTear{element, shared, copy});
    return true;
}

// Elements that name the particle stay in the list. RebuildConstraints skips them while the index
// is not this rope's, but a later AddParticle may get the same index back, so the caller has to
// remove or redirect them.
void RopeActor::DisableParticle(int indexInRope) {
    const int p = SimulationIndex(indexInRope);
    if (p < 0) {
        Log::Warning("RopeActor::DisableParticle: no particle ", indexInRope, " in this rope");
        return;
    }
    // Nothing may touch the slot once it is free: another rope can take it at once
    std::erase_if(pins_, [p](const RopePin& pin) { return pin.particle == p; });
    std::erase_if(constraints_,
                  [p](const DistanceConstraint& c) { return c.particleA == p || c.particleB == p; });
    std::erase_if(tethers_, [p](const TetherConstraint& t) { return t.particle == p || t.anchor == p; });
    // Two free lists are involved: the pool's slot is open to any rope, the rope's own slot only
    // to its next AddParticle.
    simulation_->Particles().Remove(p);
    slots_[size_t(indexInRope)] = -1;
    freeSlots_.push_back(indexInRope);
}

void RopeActor::RemoveElement(int index) {
    if (!ValidElement(index, "RemoveElement")) return;
    // The length is read before the erase moves later elements down by one. The particles at the
    // ends stay alive.
    restLength_ -= elements_[size_t(index)].restLength;
    elements_.erase(elements_.begin() + index);
}

void RopeActor::SetElementParticleB(int index, int particle) {
    if (!ValidElement(index, "SetElementParticleB")) return;
    // A foreign particle is reported but still stored; RebuildConstraints then leaves the element
    // out.
    if (IndexInRope(particle) < 0)
        Log::Warning("RopeActor::SetElementParticleB: ", particle, " is not in this rope");
    elements_[size_t(index)].particleB = particle;
}

void RopeActor::InsertElement(int index, const RopeElement& element) {
    // An index equal to the element count is allowed and appends.
    if (index < 0 || size_t(index) > elements_.size()) {
        Log::Warning("RopeActor::InsertElement: index ", index, " outside 0..", elements_.size());
        return;
    }
    elements_.insert(elements_.begin() + index, element);
    restLength_ += element.restLength;
}

void RopeActor::SetElement(int index, const RopeElement& element) {
    if (!ValidElement(index, "SetElement")) return;
    restLength_ += element.restLength - elements_[size_t(index)].restLength;
    elements_[size_t(index)] = element;
}

// Rest lengths 1, 2, 3 with a break before the third element give positions 0, 1, 0.
void RopeActor::RecomputeRestPositions() {
    restPositions_.resize(elements_.size());
    float along = 0.0f;
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (i > 0 && elements_[i - 1].particleB != elements_[i].particleA) along = 0.0f; // a new piece
        restPositions_[i] = along;
        along += elements_[i].restLength;
    }
}

float RopeActor::RestPosition(int element) const {
    return element >= 0 && size_t(element) < restPositions_.size() ? restPositions_[size_t(element)] : 0.0f;
}

// Summing afresh also drops the rounding error that the incremental edits gather.
void RopeActor::RecomputeRestLength() {
    restLength_ = 0.0f;
    for (const RopeElement& e : elements_)
        restLength_ += e.restLength;
}

void RopeActor::RebuildConstraints() {
    constraints_.clear();
    for (const RopeElement& e : elements_) {
        // Only elements between two live particles of this rope hold anything
        if (e.particleA == e.particleB || IndexInRope(e.particleA) < 0 || IndexInRope(e.particleB) < 0)
            continue;
        // lambda takes its default 0, so a rebuild discards multipliers gathered so far.
        constraints_.push_back({e.particleA, e.particleB, e.restLength});
    }
    RebuildTethers();
}

// With elements (5,6) (6,7) of length 1 and a pin on 5, particle 6 is tethered at 1 and particle 7
// at 2. A pin in the middle is walked both ways. The walk does not stop at other pins, so a
// particle between two of them gets a tether to each.
void RopeActor::RebuildTethers() {
    tethers_.clear();
    if (!settings_.tethers) return;
    const int count = int(elements_.size());
    const auto joinedToNext = [&](int i) {
        return elements_[size_t(i)].particleB == elements_[size_t(i) + 1].particleA;
    };
    for (const RopePin& pin : pins_)
        for (int i = 0; i < count; ++i) {
            // Walk away from the pin while the elements stay joined, adding up the rope in between
            if (elements_[size_t(i)].particleA == pin.particle) {
                float along = 0.0f;
                // The j == i test comes first so that the pin's own element needs no join and
                // index -1 is never read.
                for (int j = i; j < count && (j == i || joinedToNext(j - 1)); ++j) {
                    along += elements_[size_t(j)].restLength;
                    AddTether(elements_[size_t(j)].particleB, pin.particle, along);
                }
            }
            if (elements_[size_t(i)].particleB == pin.particle) {
                float along = 0.0f;
                // Going backwards, the join to check is between j and the element after it; j == i
                // again keeps the first step within the list.
                for (int j = i; j >= 0 && (j == i || joinedToNext(j)); --j) {
                    along += elements_[size_t(j)].restLength;
                    AddTether(elements_[size_t(j)].particleA, pin.particle, along);
                }
            }
        }
}

void RopeActor::AddTether(int particle, int anchor, float distance) {
    // In a closed loop the walk arrives back at its own pin, which must not be tethered to itself.
    if (particle == anchor || IndexInRope(particle) < 0) return;
    tethers_.push_back({particle, anchor, distance});
}

// The pointer goes into pins_, so it is valid only until a pin is added or erased.
RopePin* RopeActor::FindPin(int simulationIndex) {
    for (RopePin& pin : pins_)
        if (pin.particle == simulationIndex) return &pin;
    return nullptr;
}

void RopeActor::Pin(int indexInRope, const RopePose& pose, glm::vec3 localOffset) {
    const int p = SimulationIndex(indexInRope);
    if (p < 0) {
        Log::Warning("RopeActor::Pin: no particle ", indexInRope, " in this rope");
        return;
    }
    ParticlePool& pool = simulation_->Particles();
    RopePin* pin = FindPin(p);
    // Only the first pin saves the inverse mass. On a repeated pin it is already 0, and saving
    // that would leave the particle fixed after Unpin.
    if (!pin) {
        pins_.push_back(
            {p, pose, localOffset, glm::vec3(pool.positions[size_t(p)]), pool.invMass[size_t(p)]});
        pin = &pins_.back();
    }
    pin->pose = pose;
    pin->localOffset = localOffset;
    pool.invMass[size_t(p)] = 0.0f;
    // Tethers start at pins and must follow the change. The distance constraints need no rebuild,
    // as their sweep reads inverse masses from the pool.
    RebuildTethers();
}

void RopeActor::SetPinPose(int indexInRope, const RopePose& pose) {
    // An unknown index becomes -1 here, which matches nothing because Pin refuses negative
    // indices.
    RopePin* pin = FindPin(SimulationIndex(indexInRope));
    if (!pin) {
        Log::Warning("RopeActor::SetPinPose: particle ", indexInRope, " is not pinned");
        return;
    }
    pin->pose = pose;
}

void RopeActor::Unpin(int indexInRope) {
    const int p = SimulationIndex(indexInRope);
    RopePin* pin = FindPin(p);
    if (!pin) return;
    // Restored before the erase, which would leave pin pointing at a removed entry.
    simulation_->Particles().invMass[size_t(p)] = pin->invMass;
    std::erase_if(pins_, [p](const RopePin& other) { return other.particle == p; });
    RebuildTethers();
}

bool RopeActor::IsPinned(int indexInRope) const {
    const int p = SimulationIndex(indexInRope);
    return p >= 0 &&
           std::any_of(pins_.begin(), pins_.end(), [p](const RopePin& pin) { return pin.particle == p; });
}
