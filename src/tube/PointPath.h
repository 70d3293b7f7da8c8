// One step of the props and saws that travel along points: move by the unit direction towards the
// target times speed × frame time, not clamped to the distance left (a step longer than twice the
// arrival radius can swing around a point for good).
#pragma once

#include "platform/core/Transform.h"

#include <glm/geometric.hpp>

// True when `moved` is within sqrt(arriveSq) of `to` (and did not move).
inline bool StepTowards(Transform& moved, glm::vec3 to, float speed, float dt, float arriveSq) {
    const glm::vec3 d = to - moved.Position();
    const float d2 = glm::dot(d, d);
    if (!(d2 > arriveSq)) return true;
    moved.SetPosition(moved.Position() + d / std::sqrt(d2) * speed * dt);
    return false;
}
