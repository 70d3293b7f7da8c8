// Distance constraints of one rope and their XPBD solve.
//
// One Gauss-Seidel sweep per substep (small steps: λ starts at 0 each substep, so none is stored).
// Each projection is exact for its own constraint, which keeps the sweep stable however fast the rope
// moves; the long-range stiffness of pinned ropes comes from their tethers (TetherConstraints.h).
// The sweep goes red-black: every other constraint, then the rest. Neighbours in a chain share a
// particle, so this way no projection waits for the one before it. Cost: O(constraints), no allocation.
#pragma once

#include <span>

struct ParticlePool;

struct DistanceConstraint {
    int particleA = -1;
    int particleB = -1;
    float restLength = 0;
};

// `alpha` is compliance / substep time²; `oddFirst` swaps the two halves of the sweep.
void SolveDistanceConstraints(std::span<const DistanceConstraint> constraints, float alpha, bool oddFirst,
                              ParticlePool& pool);
