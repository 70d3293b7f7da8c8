/*
 * Keeps parallel arrays of equal length in which one index means the same particle throughout.
 * Remove only marks a slot and stacks it for the next Add, so other particles keep their indices.
 */
#include "platform/rope/ParticlePool.h"

int ParticlePool::Add(glm::vec3 position, float inverseMass, float particleRadius) {
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // Read before the arrays grow, because Size() counts positions.
        index = Size();
        positions.emplace_back();
        previous.emplace_back();
        velocities.emplace_back();
        invMass.push_back(0);
        radius.push_back(0);
        active.push_back(0);
        owner.push_back(nullptr);
        indexInOwner.push_back(-1);
    }
    const size_t i = size_t(index);
    positions[i] = previous[i] = glm::vec4(position, 0.0f);
    velocities[i] = glm::vec4(0.0f);
    invMass[i] = inverseMass;
    radius[i] = particleRadius;
    active[i] = 1;
    owner[i] = nullptr;
    indexInOwner[i] = -1;
    return index;
}

void ParticlePool::Remove(int index) {
    // Ignores repeated removal; stacking a slot twice would hand it to two particles.
    if (!IsActive(index)) return;
    const size_t i = size_t(index);
    active[i] = 0;
    invMass[i] = 0;
    velocities[i] = glm::vec4(0.0f);
    owner[i] = nullptr;
    indexInOwner[i] = -1;
    freeSlots_.push_back(index);
}

void ParticlePool::Reserve(int count) {
    const size_t n = size_t(count);
    positions.reserve(n);
    previous.reserve(n);
    velocities.reserve(n);
    invMass.reserve(n);
    radius.reserve(n);
    active.reserve(n);
    owner.reserve(n);
    indexInOwner.reserve(n);
    // With room for every slot, Remove need not allocate while the pool stays within count.
    freeSlots_.reserve(n);
}
