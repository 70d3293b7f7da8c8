// Exact XPBD step along a rope's chain of distance constraints.
//
// Consecutive constraints share one particle, so the XPBD system (J W Jt + α) Δλ = -C - α λ is
// tridiagonal and two sweeps solve it exactly: the whole rope takes up its stretch at once, where a
// Gauss-Seidel sweep only passes it on one constraint at a time. The linearisation only holds near a
// satisfied rope, so the solver runs after a relaxation sweep, and once more from its own result to take
// up what the linear step left (RopeSimulation::Step): a landing rope keeps its segment lengths.
// Cost: O(constraints); no allocation once the scratch has grown to the longest rope. Each row waits on
// a division from the row before, so SolveDistanceChains takes ropes side by side, one to a vector
// lane: eight with AVX where the CPU has it, four with SSE2 for the rest (elsewhere one after
// another), with the same arithmetic and the same results. Both sweeps go row by row across the lanes;
// RelaxDistanceChains runs the relaxation sweep the same way.
#pragma once

#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/rope/DistanceConstraints.h"

struct ParticlePool;

// One rope for SolveDistanceChains.
struct DistanceChain {
    std::span<DistanceConstraint> constraints;
    float alpha = 0.0f;
};

struct ChainScratch {
    std::vector<glm::vec4> normals;
    std::vector<float> upper;          // eliminated super-diagonal
    std::vector<float> rhs;            // eliminated right-hand side
    std::vector<float> lanes;          // SolveDistanceChains' rows of side-by-side chains
    std::vector<DistanceChain> sorted; // SolveDistanceChains' chains, longest first
};

// `alpha` is compliance / substep time².
void SolveDistanceChain(std::span<DistanceConstraint> constraints, float alpha, ParticlePool& pool,
                        ChainScratch& scratch);

// Longest first, a stable order: as the lane solves group chains (a group costs its longest chain's
// rows). They take chains in this order as they come and sort a copy of any others.
void SortLongestFirst(std::vector<DistanceChain>& chains);

// Chains that share no particle (different ropes), each to exactly SolveDistanceChain's result.
void SolveDistanceChains(std::span<const DistanceChain> chains, ParticlePool& pool, ChainScratch& scratch);

// One RelaxDistanceConstraints sweep of each chain (`alpha` per chain), the chains side by side with the
// same results.
void RelaxDistanceChains(std::span<const DistanceChain> chains, bool oddFirst, ParticlePool& pool,
                         ChainScratch& scratch);
