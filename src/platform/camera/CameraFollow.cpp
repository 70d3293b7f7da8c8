/*
 * Computes a smoothed follow position from the camera's last one; the only state Step changes is
 * currentDistance, so it has to run once per frame.
 */
#include "platform/camera/CameraFollow.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
} // namespace

glm::vec3 CameraFollow::FollowPoint(const glm::vec3& cameraPosition, const glm::vec3& target) const {
    const glm::vec3 goal = target + positionOffset;
    return {freezeX ? cameraPosition.x : goal.x, freezeY ? cameraPosition.y : goal.y, goal.z};
}

glm::vec3 CameraFollow::Step(const glm::vec3& cameraPosition, const glm::vec3& forward,
                             const glm::vec3& target) {
    // Pull toward the follow point
    const glm::vec3 pulled =
        cameraPosition + (FollowPoint(cameraPosition, target) - cameraPosition) * Clamp01(smoothness);
    // Smooth the dolly and push back along the view
    currentDistance += (distance - currentDistance) * Clamp01(distanceSmoothness);
    // With distance 4 and distanceSmoothness 0.01, currentDistance goes 0, 0.04, 0.0796 over the
    // first frames.
    return pulled - forward * currentDistance;
}

bool CameraFollow::IsOnTarget(const glm::vec3& cameraPosition, const glm::vec3& target) const {
    const glm::vec3 d = target + positionOffset - cameraPosition;
    // The threshold is squared, so on target means closer than about 0.316 units.
    return glm::dot(d, d) < 0.1f;
}
