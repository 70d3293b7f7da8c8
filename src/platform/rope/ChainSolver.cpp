#include "platform/rope/ChainSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/core/Cpu.h"
#include "platform/rope/ParticlePool.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// Insertion: the order is mostly the one the step before left.
void SortLongestFirst(std::vector<DistanceChain>& chains) {
    for (size_t i = 1; i < chains.size(); ++i)
        for (size_t j = i; j > 0 && chains[j - 1].constraints.size() < chains[j].constraints.size(); --j)
            std::swap(chains[j - 1], chains[j]);
}

// ---- chains side by side, one to a vector lane ----

#if defined(__SSE2__)

namespace {

const DistanceConstraint kIdleRow{0, 0, 0.0f, 0.0f}; // what a lane past its chain's end reads

// Four lanes: SSE2, on every x86-64.
namespace sse {

using Vec = __m128;
constexpr size_t kLanes = 4;
#define JL_LANES_TARGET

inline Vec Load(const float* p) {
    return _mm_loadu_ps(p);
}
inline void Store(float* p, Vec v) {
    _mm_storeu_ps(p, v);
}
inline Vec Splat(float f) {
    return _mm_set1_ps(f);
}
inline Vec Zero() {
    return _mm_setzero_ps();
}
inline Vec Sqrt(Vec v) {
    return _mm_sqrt_ps(v);
}
inline Vec And(Vec a, Vec b) {
    return _mm_and_ps(a, b);
}
inline Vec Greater(Vec a, Vec b) {
    return _mm_cmpgt_ps(a, b);
}
inline Vec LessEqual(Vec a, Vec b) {
    return _mm_cmple_ps(a, b);
}
inline Vec Or(Vec a, Vec b) {
    return _mm_or_ps(a, b);
}
inline int MoveMask(Vec v) {
    return _mm_movemask_ps(v);
}
inline Vec Select(Vec mask, Vec yes, Vec no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
inline Vec Joined(Vec previousB, Vec a) {
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(previousB), _mm_castps_si128(a)));
}
// Built from scalars in registers: four small stores read back as one vector would stall
inline Vec Gather(const float* w, const int* index) {
    return _mm_set_ps(w[index[3]], w[index[2]], w[index[1]], w[index[0]]);
}
inline void Transpose(Vec* v) {
    _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
}
inline void Rows(const DistanceConstraint* const* row, Vec* out) {
    for (size_t k = 0; k < kLanes; ++k)
        out[k] = _mm_loadu_ps(reinterpret_cast<const float*>(row[k]));
    Transpose(out);
}
inline void Deltas(const glm::vec4* x, const DistanceConstraint* const* row, Vec* out) {
    for (size_t k = 0; k < kLanes; ++k)
        out[k] = _mm_sub_ps(_mm_loadu_ps(&x[row[k]->particleB].x), _mm_loadu_ps(&x[row[k]->particleA].x));
    Transpose(out);
}
inline void Spread(const Vec* in, __m128* out) {
    for (size_t k = 0; k < kLanes; ++k)
        out[k] = in[k];
    Transpose(out);
}

#include "platform/rope/ChainLanes.h"
#undef JL_LANES_TARGET

} // namespace sse

// Eight lanes: AVX (without FMA: every lane rounds as the scalar solve does), where the CPU has it.
namespace avx {

using Vec = __m256;
constexpr size_t kLanes = 8;
#define JL_LANES_TARGET __attribute__((target("avx")))

JL_LANES_TARGET inline Vec Load(const float* p) {
    return _mm256_loadu_ps(p);
}
JL_LANES_TARGET inline void Store(float* p, Vec v) {
    _mm256_storeu_ps(p, v);
}
JL_LANES_TARGET inline Vec Splat(float f) {
    return _mm256_set1_ps(f);
}
JL_LANES_TARGET inline Vec Zero() {
    return _mm256_setzero_ps();
}
JL_LANES_TARGET inline Vec Sqrt(Vec v) {
    return _mm256_sqrt_ps(v);
}
JL_LANES_TARGET inline Vec And(Vec a, Vec b) {
    return _mm256_and_ps(a, b);
}
JL_LANES_TARGET inline Vec Greater(Vec a, Vec b) {
    return _mm256_cmp_ps(a, b, _CMP_GT_OQ);
}
JL_LANES_TARGET inline Vec LessEqual(Vec a, Vec b) {
    return _mm256_cmp_ps(a, b, _CMP_LE_OQ);
}
JL_LANES_TARGET inline Vec Or(Vec a, Vec b) {
    return _mm256_or_ps(a, b);
}
JL_LANES_TARGET inline int MoveMask(Vec v) {
    return _mm256_movemask_ps(v);
}
JL_LANES_TARGET inline Vec Select(Vec mask, Vec yes, Vec no) {
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}
JL_LANES_TARGET inline Vec Joined(Vec previousB, Vec a) {
    // AVX has no 256-bit integer compare: one half at a time
    const __m128 low = sse::Joined(_mm256_castps256_ps128(previousB), _mm256_castps256_ps128(a));
    const __m128 high = sse::Joined(_mm256_extractf128_ps(previousB, 1), _mm256_extractf128_ps(a, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}
JL_LANES_TARGET inline Vec Gather(const float* w, const int* index) {
    return _mm256_set_ps(w[index[7]], w[index[6]], w[index[5]], w[index[4]], w[index[3]], w[index[2]],
                         w[index[1]], w[index[0]]);
}
JL_LANES_TARGET inline Vec Join(__m128 low, __m128 high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}
// Four vectors of eight: the 4x4 transpose within each half, so lane k stays in place
JL_LANES_TARGET inline void Transpose(Vec* v) {
    const Vec t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpacklo_ps(v[2], v[3]);
    const Vec t2 = _mm256_unpackhi_ps(v[0], v[1]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
    v[0] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    v[1] = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    v[2] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    v[3] = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}
JL_LANES_TARGET inline void Rows(const DistanceConstraint* const* row, Vec* out) {
    for (size_t k = 0; k < 4; ++k)
        out[k] = Join(_mm_loadu_ps(reinterpret_cast<const float*>(row[k])),
                      _mm_loadu_ps(reinterpret_cast<const float*>(row[k + 4])));
    Transpose(out);
}
JL_LANES_TARGET inline __m128 Delta(const glm::vec4* x, const DistanceConstraint& c) {
    return _mm_sub_ps(_mm_loadu_ps(&x[c.particleB].x), _mm_loadu_ps(&x[c.particleA].x));
}
JL_LANES_TARGET inline void Deltas(const glm::vec4* x, const DistanceConstraint* const* row, Vec* out) {
    for (size_t k = 0; k < 4; ++k)
        out[k] = Join(Delta(x, *row[k]), Delta(x, *row[k + 4]));
    Transpose(out);
}
JL_LANES_TARGET inline void Spread(const Vec* in, __m128* out) {
    Vec v[4] = {in[0], in[1], in[2], in[3]};
    Transpose(v);
    for (size_t k = 0; k < 4; ++k) {
        out[k] = _mm256_castps256_ps128(v[k]);
        out[k + 4] = _mm256_extractf128_ps(v[k], 1);
    }
}

#include "platform/rope/ChainLanes.h"
#undef JL_LANES_TARGET

} // namespace avx

// Longest first: a group costs its longest chain's rows, so chains of a length share groups. The
// chains share no particle, so the order changes nothing else.
std::span<const DistanceChain> Sorted(std::span<const DistanceChain> chains, ChainScratch& scratch) {
    const auto shorter = [](const DistanceChain& a, const DistanceChain& b) {
        return a.constraints.size() < b.constraints.size();
    };
    if (std::is_sorted(chains.rbegin(), chains.rend(), shorter))
        return chains; // as RopeSimulation gives them
    scratch.sorted.assign(chains.begin(), chains.end());
    SortLongestFirst(scratch.sorted);
    return scratch.sorted;
}

// Eight to a group with AVX while more than four are left, then four
template <class Wide, class Narrow>
void ForGroups(std::span<const DistanceChain> chains, Wide wide, Narrow narrow) {
    size_t first = 0;
    if (CpuHasAvx())
        for (; first + sse::kLanes < chains.size(); first += avx::kLanes)
            wide(chains.subspan(first, std::min(avx::kLanes, chains.size() - first)));
    for (; first < chains.size(); first += sse::kLanes)
        narrow(chains.subspan(first, std::min(sse::kLanes, chains.size() - first)));
}

} // namespace

void SolveDistanceChains(std::span<const DistanceChain> chains, ParticlePool& pool, ChainScratch& scratch) {
    ForGroups(
        Sorted(chains, scratch),
        [&](std::span<const DistanceChain> group) { avx::SolveGroup(group, pool, scratch); },
        [&](std::span<const DistanceChain> group) { sse::SolveGroup(group, pool, scratch); });
}

void RelaxDistanceChains(std::span<const DistanceChain> chains, bool oddFirst, ParticlePool& pool,
                         ChainScratch& scratch) {
    ForGroups(
        Sorted(chains, scratch),
        [&](std::span<const DistanceChain> group) { avx::RelaxGroup(group, oddFirst, pool); },
        [&](std::span<const DistanceChain> group) { sse::RelaxGroup(group, oddFirst, pool); });
}

#else

void SolveDistanceChains(std::span<const DistanceChain> chains, ParticlePool& pool, ChainScratch& scratch) {
    for (const DistanceChain& chain : chains)
        SolveDistanceChain(chain.constraints, chain.alpha, pool, scratch);
}

void RelaxDistanceChains(std::span<const DistanceChain> chains, bool oddFirst, ParticlePool& pool,
                         ChainScratch&) {
    for (const DistanceChain& chain : chains)
        RelaxDistanceConstraints(chain.constraints, chain.alpha, oddFirst, pool);
}

#endif
