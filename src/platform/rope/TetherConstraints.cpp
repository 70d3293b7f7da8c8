#include "platform/rope/TetherConstraints.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

void SolveTetherConstraints(std::span<const TetherConstraint> tethers, ParticlePool& pool) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    for (const TetherConstraint& t : tethers) {
        const glm::vec4 delta = x[t.particle] - x[t.anchor];
        const float distanceSquared = glm::dot(delta, delta);
        if (distanceSquared <= t.maxDistance * t.maxDistance || w[t.particle] <= 0.0f) continue;
        // The anchor is pinned: only the particle moves, back on to the sphere around it
        const float distance = std::sqrt(distanceSquared);
        x[t.particle] -= delta * ((distance - t.maxDistance) / distance);
    }
}
