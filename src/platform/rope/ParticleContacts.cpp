#include "platform/rope/ParticleContacts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "platform/rope/ColliderDistance.h"
#include "platform/rope/ParticlePool.h"

namespace {

// How close a collider must be to matter this step: radius, report offset, gravity's pull and the
// particle's own speed (bounded by its 1-norm: no sqrt)
float ReachOf(float radius, glm::vec4 v, float stepTime, float gravity, float contactOffset) {
    const float fall = 0.5f * gravity * stepTime * stepTime;
    return radius + contactOffset + fall + (std::abs(v.x) + std::abs(v.y) + std::abs(v.z)) * stepTime;
}

bool Overlaps(const ColliderBound& bound, const ReachBox& box) {
    return glm::all(glm::lessThanEqual(bound.min - box.farthest, box.high)) &&
           glm::all(glm::lessThanEqual(box.low, bound.max + box.farthest));
}

} // namespace

void AddReach(const ParticlePool& pool, std::span<const int> particles, float stepTime, float gravity,
              float contactOffset, ReachBox& box) {
    for (int p : particles) {
        if (p < 0) continue;
        const glm::vec3 x(pool.positions[size_t(p)]);
        box.low = glm::min(box.low, x);
        box.high = glm::max(box.high, x);
        box.farthest = std::max(box.farthest, ReachOf(pool.radius[size_t(p)], pool.velocities[size_t(p)],
                                                      stepTime, gravity, contactOffset));
    }
}

void KeepNear(std::span<const ColliderBound> bounds, std::span<const uint8_t> used, const ReachBox& box,
              std::vector<ColliderBound>& out) {
    for (size_t i = 0; i < bounds.size(); ++i)
        if (used[i] && Overlaps(bounds[i], box)) out.push_back(bounds[i]);
}

void FindContacts(const ParticlePool& pool, std::span<const int> particles, const ReachBox& box,
                  std::span<const RopeCollider> colliders, std::span<const ColliderBound> bounds,
                  float stepTime, float gravity, float contactOffset, std::vector<ColliderBound>& near,
                  std::vector<ParticleContact>& out) {
    if (bounds.empty()) return;

    // The box around the whole rope, grown by the farthest reach, picks the colliders near it
    near.clear();
    for (const ColliderBound& bound : bounds)
        if (Overlaps(bound, box))
            near.push_back({bound.index, bound.min - box.farthest, bound.max + box.farthest});
    if (near.empty()) return;
    const auto reachOf = [&](float radius, glm::vec4 v) {
        return ReachOf(radius, v, stepTime, gravity, contactOffset);
    };

    for (int p : particles) {
        if (p < 0) continue;
        const glm::vec3 x(pool.positions[size_t(p)]);
        for (const ColliderBound& bound : near) {
            if (x.x < bound.min.x || x.y < bound.min.y || x.z < bound.min.z || x.x > bound.max.x ||
                x.y > bound.max.y || x.z > bound.max.z)
                continue;
            const RopeCollider& collider = colliders[size_t(bound.index)];
            const ColliderDistance d = DistanceToCollider(collider, x);
            if (d.distance > reachOf(pool.radius[size_t(p)], pool.velocities[size_t(p)])) continue;
            const glm::vec3 surface = x - d.normal * d.distance;
            out.push_back({p, bound.index, d.normal, glm::dot(d.normal, surface), collider.friction});
        }
    }
}

void SolveContacts(std::span<const ParticleContact> contacts, ParticlePool& pool) {
    for (const ParticleContact& c : contacts) {
        const size_t p = size_t(c.particle);
        if (pool.invMass[p] <= 0.0f) continue;
        glm::vec3 x(pool.positions[p]);
        const float depth = glm::dot(c.normal, x) - c.planeOffset - pool.radius[p];
        if (depth >= 0.0f) continue;

        // Push out along the normal. Overlap the particle already had when the substep began (a
        // collider moved into it) is undone without turning into velocity, so nothing gets launched.
        x -= c.normal * depth;
        const float previousDepth =
            glm::dot(c.normal, glm::vec3(pool.previous[p])) - c.planeOffset - pool.radius[p];
        if (previousDepth < 0.0f)
            pool.previous[p] += glm::vec4(c.normal * std::min(-previousDepth, -depth), 0.0f);

        // Friction: take back sliding motion of this substep, up to friction × push
        if (c.friction > 0.0f) {
            const glm::vec3 moved = x - glm::vec3(pool.previous[p]);
            const glm::vec3 sliding = moved - c.normal * glm::dot(c.normal, moved);
            const float slide = glm::length(sliding);
            const float grip = -depth * c.friction;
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
        const float distance =
            DistanceToCollider(colliders[size_t(c.collider)], glm::vec3(pool.positions[p])).distance -
            pool.radius[p];
        if (distance < contactOffset) out.push_back({distance, c.particle, c.collider});
    }
}
