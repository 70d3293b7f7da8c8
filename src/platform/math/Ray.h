// Ray: a half line from an origin along a direction (unit length when a camera or a query made it).
//
//   glm::vec3 p = ray.GetPoint(5.f);   // five units along the ray
//
// Cost: plain data.
#pragma once

#include <glm/vec3.hpp>

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
