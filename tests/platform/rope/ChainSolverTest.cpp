#include <bit>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rope/ChainSolver.h"
#include "platform/rope/ParticlePool.h"

namespace {

struct Chain {
    std::vector<DistanceConstraint> constraints;
    float alpha = 0.0f;
};

// `ropes` ropes of every kind the solver meets, their particles scattered through one pool: short and
// long, stiff and compliant, torn (neighbours not joined), pinned ends, a segment of zero length, one
// between two pinned particles.
void Build(ParticlePool& pool, std::vector<Chain>& chains, size_t ropes) {
    const int kLengths[] = {1, 2, 7, 30, 5, 12, 3, 31, 46, 31, 9, 31, 0, 17};
    unsigned seed = 12345;
    const auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xffff) / 65535.0f - 0.5f;
    };
    for (size_t r = 0; r < ropes; ++r) {
        const int length = kLengths[r % std::size(kLengths)];
        Chain chain;
        chain.alpha = r % 3 == 1 ? 0.05f : 0.0f;
        std::vector<int> particles;
        for (int i = 0; i <= length; ++i) {
            const glm::vec3 p(0.05f * float(i) + 0.01f * noise(), 0.3f * float(r) + 0.02f * noise(),
                              0.01f * noise());
            const bool pinned = i == 0 || (r == 6 && i == 1); // rope 6 starts with a row nothing can move
            particles.push_back(pool.Add(p, pinned ? 0.0f : 1.0f + noise(), 0.0125f));
            pool.Add(glm::vec3(9.0f), 1.0f, 0.0125f); // a particle of no rope in between
        }
        if (r == 4) pool.positions[size_t(particles[3])] = pool.positions[size_t(particles[2])]; // no length
        for (int i = 0; i < length; ++i) {
            const bool torn = r == 5 && i == 6; // starts at a copy of the shared particle
            const int a =
                torn ? pool.Add(glm::vec3(pool.positions[size_t(particles[size_t(i)])]), 1.0f, 0.0125f)
                     : particles[size_t(i)];
            chain.constraints.push_back({a, particles[size_t(i) + 1], 0.05f, 0.01f * noise()});
        }
        chains.push_back(chain);
    }
}

// Every count of ropes up to past the widest vector's lanes, so that every width and a group with
// lanes left over is met.
class ChainSolverRopes : public testing::TestWithParam<size_t> {};

void ExpectSameBits(const ParticlePool& alone, const ParticlePool& together, const std::vector<Chain>& a,
                    const std::vector<Chain>& b) {
    ASSERT_EQ(alone.positions.size(), together.positions.size());
    for (size_t i = 0; i < alone.positions.size(); ++i)
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(std::bit_cast<uint32_t>(alone.positions[i][k]),
                      std::bit_cast<uint32_t>(together.positions[i][k]))
                << "particle " << i << " component " << k;
    for (size_t r = 0; r < a.size(); ++r)
        for (size_t i = 0; i < a[r].constraints.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint32_t>(a[r].constraints[i].lambda),
                      std::bit_cast<uint32_t>(b[r].constraints[i].lambda))
                << "rope " << r << " constraint " << i;
    EXPECT_NE(alone.positions[2].x, 0.05f); // the solve moved something
}

std::vector<DistanceChain> Chains(std::vector<Chain>& ropes) {
    std::vector<DistanceChain> chains;
    for (Chain& c : ropes)
        chains.push_back({c.constraints, c.alpha});
    return chains;
}

TEST_P(ChainSolverRopes, ChainsSolvedTogetherMatchEachSolvedAloneBitForBit) {
    ParticlePool alone, together;
    std::vector<Chain> a, b;
    Build(alone, a, GetParam());
    Build(together, b, GetParam());
    ChainScratch scratchA, scratchB;
    for (int pass = 0; pass < 3; ++pass) {
        for (Chain& c : a)
            SolveDistanceChain(c.constraints, c.alpha, alone, scratchA);
        SolveDistanceChains(Chains(b), together, scratchB);
    }
    ExpectSameBits(alone, together, a, b);
}

TEST_P(ChainSolverRopes, ChainsRelaxedTogetherMatchEachRelaxedAloneBitForBit) {
    ParticlePool alone, together;
    std::vector<Chain> a, b;
    Build(alone, a, GetParam());
    Build(together, b, GetParam());
    ChainScratch scratch;
    for (int pass = 0; pass < 4; ++pass) {
        const bool oddFirst = pass % 2 == 1;
        for (Chain& c : a)
            RelaxDistanceConstraints(c.constraints, c.alpha, oddFirst, alone);
        RelaxDistanceChains(Chains(b), oddFirst, together, scratch);
    }
    ExpectSameBits(alone, together, a, b);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChainSolverRopes, testing::Range(size_t(1), size_t(18)));

} // namespace
