// RaycastHit: what a ray or sphere cast hit.
//
// `transform` is the hit Rigidbody's transform when the collider belongs to one, else the collider's.
// Cost: plain data; the pointers are valid until objects are destroyed (end of frame).
#pragma once

#include <glm/vec3.hpp>

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.f};  // world point on the collider's surface
    glm::vec3 normal{0.f}; // unit surface normal at the point
    float distance = 0.f;  // along the ray from its origin (for sphere casts: of the sphere's centre)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};
