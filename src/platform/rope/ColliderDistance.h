// Signed distance from a point to a RopeCollider's surface, with the outward normal there.
// Closed-form per shape: a few dozen flops, no allocation.
#pragma once

#include "platform/rope/RopeCollider.h"

struct ColliderDistance {
    float distance = 0; // negative inside the shape
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

ColliderDistance DistanceToCollider(const RopeCollider& collider, glm::vec3 point);

// World-space box that holds the whole shape (for quick rejection).
struct ColliderBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
ColliderBox BoundsOf(const RopeCollider& collider);
