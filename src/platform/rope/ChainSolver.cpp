#include "platform/rope/ChainSolver.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

// ---- four chains side by side ----

#if defined(__SSE2__)

namespace {

constexpr size_t kLanes = 4;
const DistanceConstraint kIdleRow{0, 0, 0.0f, 0.0f}; // what a lane past its chain's end reads

inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
// glm's dot of two vec4s, in its order: (x + y) + (z + w)
inline __m128 Dot(__m128 ax, __m128 ay, __m128 az, __m128 aw, __m128 bx, __m128 by, __m128 bz, __m128 bw) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)),
                      _mm_add_ps(_mm_mul_ps(az, bz), _mm_mul_ps(aw, bw)));
}

// The rows of up to four chains, one lane each, with SolveDistanceChain's arithmetic in every lane.
void SolveGroup(std::span<const DistanceChain> group, ParticlePool& pool, ChainScratch& scratch) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    size_t count[kLanes] = {0, 0, 0, 0};
    float alphas[kLanes] = {0, 0, 0, 0};
    size_t longest = 0;
    for (size_t k = 0; k < group.size(); ++k) {
        count[k] = group[k].constraints.size();
        alphas[k] = group[k].alpha;
        longest = std::max(longest, count[k]);
    }
    if (longest == 0) return;
    // Row i of lane k: normal components at [16 i + 4 c + k], upper and rhs at [4 i + k]
    if (scratch.lanes.size() < longest * 24) scratch.lanes.resize(longest * 24);
    float* const normals = scratch.lanes.data();
    float* const upper = normals + longest * 16;
    float* const rhs = upper + longest * 4;

    const __m128 alpha = _mm_loadu_ps(alphas);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minLength = _mm_set1_ps(kMinLength);
    __m128 previousInversePivot = one, previousRhs = zero;
    __m128 pnx = zero, pny = zero, pnz = zero, pnw = zero;
    const DistanceConstraint* previous[kLanes] = {&kIdleRow, &kIdleRow, &kIdleRow, &kIdleRow};
    for (size_t i = 0; i < longest; ++i) {
        const DistanceConstraint* row[kLanes];
        for (size_t k = 0; k < kLanes; ++k)
            row[k] = i < count[k] ? &group[k].constraints[i] : &kIdleRow;
        const DistanceConstraint &c0 = *row[0], &c1 = *row[1], &c2 = *row[2], &c3 = *row[3];
        // Built from scalars in registers: four small stores read back as one vector would stall
        const auto lanes = [](float a, float b, float c, float d) { return _mm_set_ps(d, c, b, a); };
        const __m128 vwa = lanes(w[c0.particleA], w[c1.particleA], w[c2.particleA], w[c3.particleA]);
        const __m128 vwb = lanes(w[c0.particleB], w[c1.particleB], w[c2.particleB], w[c3.particleB]);
        const __m128 rest = lanes(c0.restLength, c1.restLength, c2.restLength, c3.restLength);
        const __m128 lambda = lanes(c0.lambda, c1.lambda, c2.lambda, c3.lambda);
        const auto joinedTo = [i](const DistanceConstraint* before, const DistanceConstraint& c) {
            return i > 0 && before->particleB == c.particleA ? -1 : 0;
        };
        const __m128 joined =
            _mm_castsi128_ps(_mm_set_epi32(joinedTo(previous[3], c3), joinedTo(previous[2], c2),
                                           joinedTo(previous[1], c1), joinedTo(previous[0], c0)));
        const auto deltaOf = [x](const DistanceConstraint& c) {
            return _mm_sub_ps(_mm_loadu_ps(&x[c.particleB].x), _mm_loadu_ps(&x[c.particleA].x));
        };
        __m128 delta[kLanes] = {deltaOf(c0), deltaOf(c1), deltaOf(c2), deltaOf(c3)};
        _MM_TRANSPOSE4_PS(delta[0], delta[1], delta[2], delta[3]); // now x, y, z, w of every lane
        const __m128 dx = delta[0], dy = delta[1], dz = delta[2], dw = delta[3];
        const __m128 length = _mm_sqrt_ps(Dot(dx, dy, dz, dw, dx, dy, dz, dw));
        __m128 diagonal = _mm_add_ps(_mm_add_ps(vwa, vwb), alpha);
        const __m128 live = _mm_and_ps(_mm_cmpgt_ps(length, minLength), _mm_cmpgt_ps(diagonal, zero));
        const __m128 inverseLength = _mm_div_ps(one, length);
        const __m128 nx = Select(live, _mm_mul_ps(dx, inverseLength), zero);
        const __m128 ny = Select(live, _mm_mul_ps(dy, inverseLength), zero);
        const __m128 nz = Select(live, _mm_mul_ps(dz, inverseLength), zero);
        const __m128 nw = Select(live, _mm_mul_ps(dw, inverseLength), zero);
        const __m128 right =
            Select(live, _mm_sub_ps(_mm_sub_ps(rest, length), _mm_mul_ps(alpha, lambda)), zero);
        diagonal = Select(live, diagonal, one);
        float* const n = normals + i * 16;
        _mm_storeu_ps(n, nx);
        _mm_storeu_ps(n + 4, ny);
        _mm_storeu_ps(n + 8, nz);
        _mm_storeu_ps(n + 12, nw);

        const __m128 negativeWa = _mm_xor_ps(vwa, _mm_set1_ps(-0.0f)); // -wa: the sign bit flipped
        const __m128 coupled = _mm_mul_ps(negativeWa, Dot(pnx, pny, pnz, pnw, nx, ny, nz, nw));
        const __m128 lower = Select(joined, coupled, zero);
        const __m128 eliminated = _mm_mul_ps(lower, previousInversePivot);
        if (i > 0) _mm_storeu_ps(upper + (i - 1) * 4, eliminated);
        const __m128 inversePivot = _mm_div_ps(one, _mm_sub_ps(diagonal, _mm_mul_ps(lower, eliminated)));
        const __m128 r = _mm_mul_ps(_mm_sub_ps(right, _mm_mul_ps(lower, previousRhs)), inversePivot);
        _mm_storeu_ps(rhs + i * 4, r);
        previousInversePivot = inversePivot;
        previousRhs = r;
        pnx = nx, pny = ny, pnz = nz, pnw = nw;
        for (size_t k = 0; k < kLanes; ++k)
            previous[k] = row[k];
    }

    // Backward, the lanes side by side, each from its own last row: a row's Δλ moves its two particles
    // along the constraint. The rows past a lane's end are computed and thrown away.
    for (size_t k = 0; k < group.size(); ++k)
        if (count[k] > 0) upper[(count[k] - 1) * 4 + k] = 0.0f;
    alignas(16) float nextLambda[kLanes] = {0, 0, 0, 0};
    for (size_t t = 0; t < longest; ++t) {
        alignas(16) float dLambda[kLanes];
        alignas(16) glm::vec4 step[kLanes];
        size_t row[kLanes];
        for (size_t k = 0; k < kLanes; ++k) {
            row[k] = t < count[k] ? count[k] - 1 - t : 0;
            const size_t at = row[k] * 4 + k;
            dLambda[k] = rhs[at] - upper[at] * nextLambda[k];
            nextLambda[k] = dLambda[k];
            const float* const n = normals + row[k] * 16 + k;
            step[k] = glm::vec4(n[0], n[4], n[8], n[12]) * dLambda[k];
        }
        for (size_t k = 0; k < kLanes; ++k) {
            if (t >= count[k]) continue;
            DistanceConstraint& c = group[k].constraints[row[k]];
            c.lambda += dLambda[k];
            x[c.particleA] -= step[k] * w[c.particleA];
            x[c.particleB] += step[k] * w[c.particleB];
        }
    }
}

} // namespace

void SolveDistanceChains(std::span<const DistanceChain> chains, ParticlePool& pool, ChainScratch& scratch) {
    for (size_t first = 0; first < chains.size(); first += kLanes)
        SolveGroup(chains.subspan(first, std::min(kLanes, chains.size() - first)), pool, scratch);
}

#else

void SolveDistanceChains(std::span<const DistanceChain> chains, ParticlePool& pool, ChainScratch& scratch) {
    for (const DistanceChain& chain : chains)
        SolveDistanceChain(chain.constraints, chain.alpha, pool, scratch);
}

#endif
