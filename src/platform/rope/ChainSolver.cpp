#include "platform/rope/ChainSolver.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

namespace {
constexpr float kMinLength = 1e-7f; // below this a constraint has no direction and is left alone
}

void SolveDistanceChain(std::span<DistanceConstraint> constraints, float alpha, ParticlePool& pool,
                        ChainScratch& scratch) {
    const size_t count = constraints.size();
    if (count == 0) return;
    if (scratch.normals.size() < count) {
        scratch.normals.resize(count);
        scratch.upper.resize(count);
        scratch.rhs.resize(count);
    }
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    glm::vec4* const normal = scratch.normals.data();
    float* const upper = scratch.upper.data();
    float* const rhs = scratch.rhs.data();

    // Forward sweep: build each row and eliminate the one below the diagonal as we go. Only the
    // pivot's reciprocal lies on the chain from one row to the next.
    float previousInversePivot = 1.0f;
    float previousRhs = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const DistanceConstraint& c = constraints[i];
        const float wa = w[c.particleA];
        const float wb = w[c.particleB];
        const glm::vec4 delta = x[c.particleB] - x[c.particleA];
        const float length = std::sqrt(glm::dot(delta, delta));

        // Current direction and violation
        float diagonal = wa + wb + alpha;
        float right = 0.0f;
        glm::vec4 n(0.0f);
        if (length > kMinLength && diagonal > 0.0f) {
            n = delta * (1.0f / length);
            right = c.restLength - length - alpha * c.lambda;
        } else {
            diagonal = 1.0f; // inert row: Δλ = 0
        }
        normal[i] = n;

        // Coupling with the previous constraint through the particle they share
        float lower = 0.0f;
        if (i > 0 && constraints[i - 1].particleB == c.particleA) lower = -wa * glm::dot(normal[i - 1], n);
        const float eliminated = lower * previousInversePivot; // upper[i - 1]
        if (i > 0) upper[i - 1] = eliminated;

        const float inversePivot = 1.0f / (diagonal - lower * eliminated);
        rhs[i] = (right - lower * previousRhs) * inversePivot;
        previousInversePivot = inversePivot;
        previousRhs = rhs[i];
    }
    upper[count - 1] = 0.0f;

    // Backward sweep: each Δλ moves its two particles along the constraint
    float nextLambda = 0.0f;
    for (size_t i = count; i-- > 0;) {
        const float dLambda = rhs[i] - upper[i] * nextLambda;
        nextLambda = dLambda;
        DistanceConstraint& c = constraints[i];
        c.lambda += dLambda;
        const glm::vec4 step = normal[i] * dLambda;
        x[c.particleA] -= step * w[c.particleA];
        x[c.particleB] += step * w[c.particleB];
    }
}
