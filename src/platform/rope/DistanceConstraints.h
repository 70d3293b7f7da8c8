// Distance constraints of one rope and their XPBD solve.
//
// One Gauss-Seidel sweep per substep (small steps: λ starts at 0 each substep, so none is stored).
// Each projection is exact for its own constraint, which keeps the sweep stable however fast the rope
// moves; the long-range stiffness of pinned ropes comes from their tethers (TetherConstraints.h).
// Cost: O(constraints), no allocation.
#pragma once

#include <span>

struct ParticlePool;

struct DistanceConstraint {
    int particleA = -1;
    int particleB = -1;
    float restLength = 0;
};

// `alpha` is compliance / substep time²; `backwards` runs the sweep from the last constraint.
void SolveDistanceConstraints(std::span<const DistanceConstraint> constraints, float alpha, bool backwards,
                              ParticlePool& pool);
