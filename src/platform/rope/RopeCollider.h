// RopeCollider: an analytic shape the ropes collide with, set by its owner (usually every step).
// Plain data; `user` is handed back by RopeSimulation::ColliderOf.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

enum class RopeColliderKind { Sphere, Box, Capsule };

struct RopeCollider {
    RopeColliderKind kind = RopeColliderKind::Sphere;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f}; // Box
    float radius = 0.5f;         // Sphere, Capsule
    float halfHeight = 0.5f;     // Capsule: half the distance between the cap centres, along local y
    float friction = 0.0f;       // 0 = slides freely; 1 = stops a rope pressed as hard as it slides
    const void* user = nullptr;
};
