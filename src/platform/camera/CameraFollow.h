// CameraFollow: a camera rig's per-frame follow of a target with smoothing and a dolly distance.
// The rig owns the transform; this keeps the settings and the smoothed distance and does the maths.
//
//   follow.distance = 4.f;
//   t.SetPosition(follow.Step(t.Position(), t.Forward(), target.Position()));   // once per frame
//
// Cost: a few flops per call.
#pragma once

#include <glm/vec3.hpp>

struct CameraFollow {
    glm::vec3 positionOffset{0.f}; // from the target to the follow point
    float smoothness = 0.1f;       // fraction of the way to the follow point per frame, clamped to [0, 1]
    float distance = 0.f;          // requested dolly distance
    float distanceSmoothness = 0.01f;
    bool freezeX = false; // keep the camera's own x instead of following the target's
    bool freezeY = false;
    float currentDistance = 0.f; // smoothed dolly distance

    // The point the camera is pulled toward: target + offset, keeping the camera's x and y when frozen.
    glm::vec3 FollowPoint(const glm::vec3& cameraPosition, const glm::vec3& target) const;
    // One frame: pull the camera toward the follow point, then push it back along -forward by the
    // smoothed distance. With a still target it settles at FollowPoint - forward * currentDistance / s.
    glm::vec3 Step(const glm::vec3& cameraPosition, const glm::vec3& forward, const glm::vec3& target);
    // Within a squared distance of 0.1 of target + offset; frozen axes count too.
    bool IsOnTarget(const glm::vec3& cameraPosition, const glm::vec3& target) const;
    void ResetDistance() { distance = currentDistance = 0.f; }
};
