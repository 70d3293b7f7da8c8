#include "platform/rope/TetherConstraints.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

void SolveTetherConstraints(std::span<const TetherConstraint> tethers, ParticlePool& pool) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    for (const TetherConstraint& t : tethers) {
        const glm::vec4 delta = x[t.particle] - x[t.anchor];
        const float distance = std::sqrt(glm::dot(delta, delta));
        // A hanging rope sits right at its tethers' length, so this stays branch-free: beyond it the
        // particle moves back on to the sphere around the pinned anchor, inside it nothing happens
        const float beyond = std::max(distance - t.maxDistance, 0.0f);
        const float share = w[t.particle] > 0.0f ? beyond / std::max(distance, 1e-12f) : 0.0f;
        x[t.particle] -= delta * share;
    }
}
