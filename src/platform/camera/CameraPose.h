// CameraPose: where a camera stands, where it looks and how wide it sees — the part of a camera
// that virtual views hand over and blends interpolate.
//
//   CameraPose mid = CameraPose::Lerp(from, to, Evaluate(Ease::InOutSine, 0.5f));
//
// Cost: Lerp is a vector lerp, a quaternion slerp and a float lerp.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

struct CameraPose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f; // vertical, degrees

    // t is clamped to [0, 1]; the rotation takes the shorter way round.
    static CameraPose Lerp(const CameraPose& from, const CameraPose& to, float t);
};
