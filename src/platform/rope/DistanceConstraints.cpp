/*
 * Moves linked particle pairs toward their rest lengths, writing straight into the pool's
 * positions so later projections work from earlier results. Inverse masses decide how the
 * correction is shared. Multipliers gather in the constraints across sweeps, so ResetMultipliers
 * belongs before a substep's first sweep.
 */
#include "platform/rope/DistanceConstraints.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

namespace {

// With rest length 1, length 1.2, both weights 1 and alpha 0, perLength is -0.2 / 2.4 and each end
// moves 0.1 inward. If one end has weight 0, it stays put and the other takes the full 0.2.
inline void Project(DistanceConstraint& c, float alpha, glm::vec4* x, const float* w) {
    const float wa = w[c.particleA];
    const float wb = w[c.particleB];
    const float weight = wa + wb + alpha;
    const glm::vec4 delta = x[c.particleB] - x[c.particleA];
    const float length = std::sqrt(glm::dot(delta, delta));
    if (length < 1e-7f || weight <= 0.0f) return; // no direction, or nothing can move

    // Δλ = (-C - α λ) / (wa + wb + α), along the constraint's direction (one division for both)
    const float perLength = (c.restLength - length - alpha * c.lambda) / (weight * length);
    c.lambda += perLength * length;
    const glm::vec4 step = delta * perLength;
    x[c.particleA] -= step * wa;
    x[c.particleB] += step * wb;
}

} // namespace

void RelaxDistanceConstraints(std::span<DistanceConstraint> constraints, float alpha, bool oddFirst,
                              ParticlePool& pool) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    DistanceConstraint* const c = constraints.data();
    const size_t count = constraints.size();
    const size_t first = oddFirst ? 1 : 0;
    for (size_t i = first; i < count; i += 2)
        Project(c[i], alpha, x, w);
    for (size_t i = 1 - first; i < count; i += 2)
        Project(c[i], alpha, x, w);
}

void ResetMultipliers(std::span<DistanceConstraint> constraints) {
    for (DistanceConstraint& c : constraints)
        c.lambda = 0.0f;
}
