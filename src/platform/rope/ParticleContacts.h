// Particle–collider contacts of one step.
//
// Found once per step with a speculative margin (how far the particle can travel in the step), solved
// every substep against the tangent plane found then, and measured exactly at the end of the step for
// the report. Cost: Find is ropes × colliders box tests, then particles × near colliders box tests
// plus one closed-form distance per near pair; Solve and Measure are O(contacts). No allocation once
// the vectors have grown.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/rope/RopeCollider.h"
#include "platform/rope/RopeContact.h"

struct ParticlePool;

struct ParticleContact {
    int particle = -1;
    int collider = -1;
    glm::vec3 normal{0.0f}; // out of the collider
    float planeOffset = 0;  // the collider's surface is dot(normal, x) = planeOffset
    float friction = 0;
};

// A collider as the contact search sees it: the box it fills.
struct ColliderBound {
    int index = -1;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The box around some particles grown by the farthest any of them can reach this step.
struct ReachBox {
    glm::vec3 low{1e30f}, high{-1e30f};
    float farthest = 0;
};
void AddReach(const ParticlePool& pool, std::span<const int> particles, float stepTime, float gravity,
              float contactOffset, ReachBox& box);
// Appends the bounds in use (`used[i]` for bounds[i]) that the box's particles may touch this step (as
// they are, not grown).
void KeepNear(std::span<const ColliderBound> bounds, std::span<const uint8_t> used, const ReachBox& box,
              std::vector<ColliderBound>& out);

// Appends the contacts of one rope's particles (simulation indices; -1 is skipped). The colliders
// are first culled against `box`, the particles' AddReach, kept in `near`.
void FindContacts(const ParticlePool& pool, std::span<const int> particles, const ReachBox& box,
                  std::span<const RopeCollider> colliders, std::span<const ColliderBound> bounds,
                  float stepTime, float gravity, float contactOffset, std::vector<ColliderBound>& near,
                  std::vector<ParticleContact>& out);

void SolveContacts(std::span<const ParticleContact> contacts, ParticlePool& pool);

// Appends every contact whose particle ends the step closer than contactOffset to its collider.
void MeasureContacts(std::span<const ParticleContact> contacts, const ParticlePool& pool,
                     std::span<const RopeCollider> colliders, float contactOffset,
                     std::vector<RopeContact>& out);
