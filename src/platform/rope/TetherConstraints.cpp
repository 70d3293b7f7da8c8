#include "platform/rope/TetherConstraints.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/rope/ParticlePool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void SolveTetherConstraints(std::span<const TetherConstraint> tethers, ParticlePool& pool) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
#if defined(__SSE2__)
    // The loop below in SSE, operation for operation, without the branch the compiler made of the
    // max (a tether right at its length goes either way from step to step)
    const __m128 zero = _mm_setzero_ps(), tiny = _mm_set_ss(1e-12f);
    for (const TetherConstraint& t : tethers) {
        float* const p = &x[t.particle].x;
        const __m128 position = _mm_loadu_ps(p);
        const __m128 delta = _mm_sub_ps(position, _mm_loadu_ps(&x[t.anchor].x));
        // glm's dot: (x + y) + (z + w)
        const __m128 squares = _mm_mul_ps(delta, delta);
        const __m128 pairs = _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m128 distance = _mm_sqrt_ss(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
        // std::max(a, b) is (a < b) ? b : a, maxss(b, a)
        const __m128 beyond = _mm_max_ss(zero, _mm_sub_ss(distance, _mm_set_ss(t.maxDistance)));
        const __m128 free = _mm_cmpgt_ss(_mm_load_ss(&w[t.particle]), zero);
        const __m128 share = _mm_and_ps(free, _mm_div_ss(beyond, _mm_max_ss(tiny, distance)));
        _mm_storeu_ps(p, _mm_sub_ps(position, _mm_mul_ps(delta, _mm_shuffle_ps(share, share, 0))));
    }
#else
    for (const TetherConstraint& t : tethers) {
        const glm::vec4 delta = x[t.particle] - x[t.anchor];
        const float distance = std::sqrt(glm::dot(delta, delta));
        // A hanging rope sits right at its tethers' length, so this stays branch-free: beyond it the
        // particle moves back on to the sphere around the pinned anchor, inside it nothing happens
        const float beyond = std::max(distance - t.maxDistance, 0.0f);
        const float share = w[t.particle] > 0.0f ? beyond / std::max(distance, 1e-12f) : 0.0f;
        x[t.particle] -= delta * share;
    }
#endif
}
