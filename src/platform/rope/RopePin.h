// RopePin: a particle held at a point of a moving pose (a nozzle, a hook). Plain data.
//
// The pinned particle does not move by itself; each substep it is put on the way from where the pin
// was at the last step to where its pose is now, so it drags the rope smoothly.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

struct RopePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RopePin {
    int particle = -1; // simulation index
    RopePose pose;
    glm::vec3 localOffset{0.0f}; // where on the pose, in its own frame
    glm::vec3 from{0.0f};        // target at the end of the last step
    float invMass = 0;           // given back on Unpin

    glm::vec3 Target() const { return pose.position + pose.rotation * localOffset; }
};
