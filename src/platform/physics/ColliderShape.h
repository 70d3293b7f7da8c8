// ColliderShape: a collider's world-space primitive, for solvers that collide analytically (the rope).
//
//   std::vector<ColliderShape> shapes;
//   PhysicsWorld::For(scene).CollectShapes(shapes);   // enabled, non-trigger spheres, boxes, capsules
//
// Cost: plain data.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class Collider;

struct ColliderShape {
    enum class Kind : unsigned char { Sphere, Box, Capsule };

    Kind kind = Kind::Sphere;
    glm::vec3 position{0.f};                  // world centre
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};   // world orientation; a capsule's axis is its local +Y
    glm::vec3 halfExtents{0.f};               // Box
    float radius = 0.f;                       // Sphere, Capsule
    float halfHeight = 0.f;                   // Capsule: half the distance between the two cap centres
    glm::vec3 boundsMin{0.f}, boundsMax{0.f}; // world axis-aligned bounds of the shape
    int layer = 0;
    int index = -1; // Collider::Index(), for PhysicsWorld::ColliderByIndex
    Collider* collider = nullptr;
    uint64_t revision = 0; // new whenever the primitive is recomputed (unique within its world)
};
