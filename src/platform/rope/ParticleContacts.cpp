#include "platform/rope/ParticleContacts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "platform/rope/ColliderDistance.h"
#include "platform/rope/ParticlePool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How close a collider must be to matter this step: radius, report offset, gravity's pull and the
// particle's own speed (bounded by its 1-norm: no sqrt)
float ReachOf(float radius, glm::vec4 v, float stepTime, float gravity, float contactOffset) {
    const float fall = 0.5f * gravity * stepTime * stepTime;
    return radius + contactOffset + fall + (std::abs(v.x) + std::abs(v.y) + std::abs(v.z)) * stepTime;
}

#if defined(__SSE2__)
// A bound's 16 bytes from min.x are min.xyz, max.x; from min.z, min.z, max.xyz: lanes 0-2 of the one
// and 1-3 of the other are a corner each. No branch per component: which colliders a rope is near
// changes as it swings.
static_assert(offsetof(ColliderBound, max) == offsetof(ColliderBound, min) + 12 &&
              sizeof(ColliderBound) >= offsetof(ColliderBound, max) + 12);
inline __m128 Low(const ColliderBound& bound) {
    return _mm_loadu_ps(&bound.min.x);
}
inline __m128 High(const ColliderBound& bound) {
    return _mm_loadu_ps(&bound.min.z);
}
constexpr int kLow = 0b0111, kHigh = 0b1110;

// The box's corners as Overlaps compares them (loop invariants of its callers)
struct ReachLanes {
    explicit ReachLanes(const ReachBox& box)
        : farthest(_mm_set1_ps(box.farthest)), high(_mm_setr_ps(box.high.x, box.high.y, box.high.z, 0.0f)),
          low(_mm_setr_ps(0.0f, box.low.x, box.low.y, box.low.z)) {}
    __m128 farthest, high, low;
};

inline bool Overlaps(const ColliderBound& bound, const ReachLanes& box) {
    const int below = _mm_movemask_ps(_mm_cmple_ps(_mm_sub_ps(Low(bound), box.farthest), box.high));
    const int above = _mm_movemask_ps(_mm_cmple_ps(box.low, _mm_add_ps(High(bound), box.farthest)));
    return ((below | ~kLow) & (above | ~kHigh) & 0b1111) == 0b1111;
}
#else
struct ReachLanes {
    explicit ReachLanes(const ReachBox& reach) : box(reach) {}
    const ReachBox& box;
};

inline bool Overlaps(const ColliderBound& bound, const ReachLanes& lanes) {
    const ReachBox& box = lanes.box;
    const float f = box.farthest;
    return bound.min.x - f <= box.high.x && bound.min.y - f <= box.high.y && bound.min.z - f <= box.high.z &&
           box.low.x <= bound.max.x + f && box.low.y <= bound.max.y + f && box.low.z <= bound.max.z + f;
}
#endif

} // namespace

void AddReach(const ParticlePool& pool, std::span<const int> particles, float stepTime, float gravity,
              float contactOffset, ReachBox& box) {
#if defined(__SSE2__)
    // glm's min and max per component, (x < low) ? x : low and (high < x) ? x : high, are minps and
    // maxps with x first; the w lane is thrown away
    __m128 low = _mm_setr_ps(box.low.x, box.low.y, box.low.z, 0.0f);
    __m128 high = _mm_setr_ps(box.high.x, box.high.y, box.high.z, 0.0f);
    const float* const positions = &pool.positions.data()->x;
    for (int p : particles) {
        if (p < 0) continue;
        const __m128 x = _mm_loadu_ps(positions + 4 * size_t(p));
        low = _mm_min_ps(x, low);
        high = _mm_max_ps(x, high);
        box.farthest = std::max(box.farthest, ReachOf(pool.radius[size_t(p)], pool.velocities[size_t(p)],
                                                      stepTime, gravity, contactOffset));
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, low);
    _mm_store_ps(h, high);
    box.low = glm::vec3(l[0], l[1], l[2]);
    box.high = glm::vec3(h[0], h[1], h[2]);
#else
    for (int p : particles) {
        if (p < 0) continue;
        const glm::vec3 x(pool.positions[size_t(p)]);
        box.low = glm::min(box.low, x);
        box.high = glm::max(box.high, x);
        box.farthest = std::max(box.farthest, ReachOf(pool.radius[size_t(p)], pool.velocities[size_t(p)],
                                                      stepTime, gravity, contactOffset));
    }
#endif
}

void KeepNear(std::span<const ColliderBound> bounds, std::span<const uint8_t> used, const ReachBox& box,
              std::vector<ColliderBound>& out) {
    const ReachLanes lanes(box);
    for (size_t i = 0; i < bounds.size(); ++i)
        if (used[i] && Overlaps(bounds[i], lanes)) out.push_back(bounds[i]);
}

void FindContacts(const ParticlePool& pool, std::span<const int> particles, const ReachBox& box,
                  std::span<const RopeCollider> colliders, std::span<const ColliderBound> bounds,
                  float stepTime, float gravity, float contactOffset, std::vector<ColliderBound>& near,
                  std::vector<ParticleContact>& out) {
    if (bounds.empty()) return;

    // The box around the whole rope, grown by the farthest reach, picks the colliders near it
    near.clear();
    const ReachLanes lanes(box);
    for (const ColliderBound& bound : bounds)
        if (Overlaps(bound, lanes))
            near.push_back({bound.index, bound.min - box.farthest, bound.max + box.farthest});
    if (near.empty()) return;
    const auto reachOf = [&](float radius, glm::vec4 v) {
        return ReachOf(radius, v, stepTime, gravity, contactOffset);
    };

    for (int p : particles) {
        if (p < 0) continue;
        const glm::vec3 x(pool.positions[size_t(p)]);
#if defined(__SSE2__)
        const __m128 lanesX = _mm_loadu_ps(&pool.positions[size_t(p)].x);
        const __m128 shiftedX = _mm_shuffle_ps(lanesX, lanesX, _MM_SHUFFLE(2, 1, 0, 0));
#endif
        for (const ColliderBound& bound : near) {
#if defined(__SSE2__)
            const int outside = (_mm_movemask_ps(_mm_cmplt_ps(lanesX, Low(bound))) & kLow) |
                                (_mm_movemask_ps(_mm_cmpgt_ps(shiftedX, High(bound))) & kHigh);
            if (outside != 0) continue;
#else
            if (x.x < bound.min.x || x.y < bound.min.y || x.z < bound.min.z || x.x > bound.max.x ||
                x.y > bound.max.y || x.z > bound.max.z)
                continue;
#endif
            const RopeCollider& collider = colliders[size_t(bound.index)];
            const ColliderDistance d = DistanceToCollider(collider, x);
            if (d.distance > reachOf(pool.radius[size_t(p)], pool.velocities[size_t(p)])) continue;
            const glm::vec3 surface = x - d.normal * d.distance;
            // Filled in place: a contact built on the stack and copied stalls on the partial stores
            ParticleContact& contact = out.emplace_back();
            contact.particle = p;
            contact.collider = bound.index;
            contact.normal = d.normal;
            contact.planeOffset = glm::dot(d.normal, surface);
            contact.friction = collider.friction;
        }
    }
}

void SolveContacts(std::span<const ParticleContact> contacts, ParticlePool& pool) {
    // Contacts are solved one after another, so a particle with several contacts starts each from
    // the position the last one left.
    for (const ParticleContact& c : contacts) {
        const size_t p = size_t(c.particle);
        if (pool.invMass[p] <= 0.0f) continue;
        glm::vec3 x(pool.positions[p]);
        // Positive means a gap and negative an overlap, so subtracting normal × depth below moves
        // the particle outward.
        const float depth = glm::dot(c.normal, x) - c.planeOffset - pool.radius[p];
        if (depth >= 0.0f) continue;

        // Push out along the normal. Overlap the particle already had when the substep began (a
        // collider moved into it) is undone without turning into velocity, so nothing gets launched.
        x -= c.normal * depth;
        const float previousDepth =
            glm::dot(c.normal, glm::vec3(pool.previous[p])) - c.planeOffset - pool.radius[p];
        // An overlap of 0.05 now and 0.02 at the start shifts previous by 0.02, so only 0.03 of
        // the push counts as motion. The minimum keeps the shift from exceeding the push itself.
        if (previousDepth < 0.0f)
            pool.previous[p] += glm::vec4(c.normal * std::min(-previousDepth, -depth), 0.0f);

        // Friction: take back sliding motion of this substep, up to friction × push
        if (c.friction > 0.0f) {
            const glm::vec3 moved = x - glm::vec3(pool.previous[p]);
            const glm::vec3 sliding = moved - c.normal * glm::dot(c.normal, moved);
            const float slide = glm::length(sliding);
            const float grip = -depth * c.friction;
            // A push of 0.02 at friction 0.5 gives a grip of 0.01, so a slide of 0.04 shrinks to
            // 0.03. The division is reached only when slide exceeds grip, so slide is not zero
            // there.
            x -= slide <= grip ? sliding : sliding * (grip / slide);
        }
        pool.positions[p] = glm::vec4(x, 0.0f);
    }
}

void MeasureContacts(std::span<const ParticleContact> contacts, const ParticlePool& pool,
                     std::span<const RopeCollider> colliders, float contactOffset,
                     std::vector<RopeContact>& out) {
    for (const ParticleContact& c : contacts) {
        const size_t p = size_t(c.particle);
        if (!pool.active[p]) continue;
        // Asks the shape again, because the stored plane drifts from a curved surface as the
        // particle slides along it.
        const float distance =
            DistanceToCollider(colliders[size_t(c.collider)], glm::vec3(pool.positions[p])).distance -
            pool.radius[p];
        if (distance < contactOffset) out.push_back({distance, c.particle, c.collider});
    }
}
