// Distance constraints of one rope and their Gauss-Seidel relaxation (XPBD).
//
// Each projection is exact for its own constraint, which keeps the sweep stable however fast the rope
// moves. The sweep goes red-black: every other constraint, then the rest; neighbours in a chain share a
// particle, so this way no projection waits for the one before it. Cost: O(constraints), no allocation.
#pragma once

#include <span>

struct ParticlePool;

struct DistanceConstraint {
    int particleA = -1;
    int particleB = -1;
    float restLength = 0;
    float lambda = 0; // multiplier gathered over one substep; only used by compliant ropes
};

// One sweep; `alpha` is compliance / substep time². `oddFirst` swaps the two halves of the sweep.
void RelaxDistanceConstraints(std::span<DistanceConstraint> constraints, float alpha, bool oddFirst,
                              ParticlePool& pool);

// Small steps: multipliers start from zero every substep.
void ResetMultipliers(std::span<DistanceConstraint> constraints);
