// ParticlePool: every rope particle of one simulation, as structure of arrays with slot reuse.
//
//   int p = pool.Add(position, invMass, radius);   // reuses the most recently freed slot
//   pool.positions[p] ...;  pool.Remove(p);
//
// Slots are stable indices; a freed slot reads as inactive (inverse mass 0, zero velocity) until reused.
// Add and Remove are O(1); the arrays only grow.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class RopeActor;

struct ParticlePool {
    // One entry per slot; xyz used, w is 0.
    std::vector<glm::vec4> positions;
    std::vector<glm::vec4> previous; // position at the start of the current substep
    std::vector<glm::vec4> velocities;
    std::vector<float> invMass; // 0 = does not move by itself (pinned or free slot)
    std::vector<float> radius;
    std::vector<uint8_t> active;
    std::vector<RopeActor*> owner;
    std::vector<int> indexInOwner;

    int Add(glm::vec3 position, float inverseMass, float particleRadius);
    void Remove(int index);

    bool IsActive(int index) const { return index >= 0 && index < Size() && active[size_t(index)]; }
    int Size() const { return int(positions.size()); } // slots, used or free
    int ActiveCount() const { return Size() - int(freeSlots_.size()); }
    void Reserve(int count);

private:
    std::vector<int> freeSlots_;
};
