// Plane: the points p with dot(normal, p) + distance == 0; the side the normal points to is positive.
//
//   Plane ground = Plane::FromNormalAndPoint({0, 1, 0}, {0, 0, 0});
//   float e;
//   if (ground.Raycast(ray, e)) hit = ray.GetPoint(e);
//
// Cost: a few flops per call.
#pragma once

#include "platform/math/Ray.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

struct Plane {
    glm::vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;

    // The normal is normalised; a zero normal logs a warning and gives the ground plane's (0, 1, 0).
    static Plane FromNormalAndPoint(const glm::vec3& normal, const glm::vec3& point);

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }

    // Signed distance e along the ray to the plane (0 when the ray runs parallel to it). True only when
    // the plane lies ahead (e > 0); a plane behind the origin gives false and a negative e.
    bool Raycast(const Ray& ray, float& enter) const;
};
