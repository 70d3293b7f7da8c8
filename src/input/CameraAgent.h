// CameraAgent: the main camera's rig. Turns the pointer into rays and plane points for picking,
// tests visibility, converts between screen and world, and can follow a target with smoothing and
// a dolly distance (its follow settings are the CameraFollow fields, all public scene data).
//
//   Ray r = CameraController::Instance->camera->GetScreenPointerRay();
//   glm::vec3 p = agent->GetGroundPlanePoint();
//
// The follow runs after every other LateUpdate. While a virtual view is live the view system
// places the camera after that, so the follow only shows when no view is live.
// Cost: each query builds the camera's view (a few flops); IsVisible builds six planes.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class CameraAgent : public Component, public CameraFollow {
public:
    DepthTextureMode depthTextureMode = DepthTextureMode::None; // applied to the camera on creation

    CameraAgent() { executionOrder = 10000; }

    // The camera component on this object, found on creation (null if there is none).
    ::Camera* Camera() const { return camera_.Get(); }

    bool IsActive() const { return isActive_; }
    void Activate() { isActive_ = true; }
    void Deactivate() { isActive_ = false; }
    bool IsOnFinish() const { return isOnFinish_; }
    void SetIsOnFinish(bool value) { isOnFinish_ = value; }
    bool FreezeX() const { return freezeX; }
    void SetFreezeX(bool value) { freezeX = value; }
    bool FreezeY() const { return freezeY; }
    void SetFreezeY(bool value) { freezeY = value; }

    // Follow.
    Transform* Target() const;
    void SetTarget(Transform* target);
    void FollowNow(); // straight onto the follow point, without the dolly
    bool IsOnTarget() const;
    float Distance() const { return currentDistance; }
    void SetDistance(float value) { distance = value; }
    void IncreaseDistance(float amount) { distance += amount; }
    void DecreaseDistance(float amount) { distance -= amount; }
    void ResetCamera(); // back to the local pose it had on creation

    // Conversions and picking.
    glm::vec3 GetScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 GetWorldToScreenPoint(const glm::vec3& world) const;
    Ray GetScreenPointerRay() const;
    Ray GetScreenPointRay(const glm::vec2& screen) const;
    Ray GetScreenCenterRay() const;
    glm::vec3 GetGroundPlanePoint() const;
    // Where the pointer ray meets the plane; a plane behind the camera mirrors ahead, see CameraMath.
    glm::vec3 GetPlanePoint(const Plane& plane) const;
    glm::vec3 GetPlanePoint(const Plane& plane, const glm::vec2& screen) const;
    bool IsVisible(const Bounds& worldBounds) const;

    // Where the pointer is on screen this frame, in pixels (InputController's pointer).
    static glm::vec2 PointerPosition();

    void OnCreate() override;
    void LateUpdate() override;

private:
    CameraView View() const;

    Ref<::Camera> camera_;
    Ref<GameObject> target_;
    glm::vec3 initialLocalPosition_{0.f};
    glm::quat initialLocalRotation_{1.f, 0.f, 0.f, 0.f};
    bool isActive_ = false;
    bool isOnFinish_ = false;
};
