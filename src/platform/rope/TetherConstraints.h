// Tethers: every particle of a pinned piece may be no farther from its pin than the rope between them.
//
// Unilateral (they only pull in) and solved in one pass per substep, they hold the weight of a hanging
// rope at once however long it is, which a Gauss-Seidel sweep alone would only do over many
// iterations. A slack or bent rope never meets them. Cost: O(tethers), one sqrt each; no allocation.
#pragma once

#include <span>

struct ParticlePool;

struct TetherConstraint {
    int particle = -1;
    int anchor = -1;       // the pinned particle
    float maxDistance = 0; // rest length along the rope between the two
};

void SolveTetherConstraints(std::span<const TetherConstraint> tethers, ParticlePool& pool);
