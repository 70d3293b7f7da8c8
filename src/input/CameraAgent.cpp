/*
 * Follows a target in LateUpdate and answers picking and visibility queries. Follow positions come
 * from the CameraFollow base, and this class applies them to its transform. Queries all go through
 * View, built afresh on each call, so one made before LateUpdate sees the pose from before this
 * frame's follow. Pointer queries take their pixel position from PointerPosition.
 */
#include "input/CameraAgent.h"

#include "input/InputController.h"
#include "platform/camera/CameraMath.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

glm::vec2 CameraAgent::PointerPosition() {
    // Without an input controller (tools, tests) the raw mouse stands in.
    if (const InputController* input = InputController::Instance) return glm::vec2(input->PointerPosition());
    return glm::vec2(Input::MousePosition());
}

void CameraAgent::OnCreate() {
    camera_ = gameObject()->GetComponent<::Camera>();
    if (::Camera* cam = camera_.Get())
        cam->depthTextureMode = depthTextureMode;
    else
        Log::Warning("CameraAgent on '", gameObject()->Name(), "' has no Camera; using a default lens");
    // ResetCamera returns to this pose; being local, it stays relative to the parent if the parent
    // has moved.
    initialLocalPosition_ = transform().LocalPosition();
    initialLocalRotation_ = transform().LocalRotation();
    isActive_ = true;
}

void CameraAgent::LateUpdate() {
    // With no target, or while deactivated, the camera keeps its current pose.
    Transform* target = Target();
    if (!isActive_ || !target) return;
    transform().SetPosition(Step(transform().Position(), transform().Forward(), target->Position()));
}

Transform* CameraAgent::Target() const {
    // The transform is looked up through the object on each use, so no transform pointer is kept
    // between frames.
    GameObject* go = target_.Get();
    return go ? &go->transform() : nullptr;
}

void CameraAgent::SetTarget(Transform* target) {
    target_ = target ? target->gameObject() : nullptr;
}

// Works while deactivated too, since it does not test isActive_.
void CameraAgent::FollowNow() {
    if (Transform* target = Target())
        transform().SetPosition(FollowPoint(transform().Position(), target->Position()));
}

bool CameraAgent::IsOnTarget() const {
    Transform* target = Target();
    return target && CameraFollow::IsOnTarget(transform().Position(), target->Position());
}

void CameraAgent::ResetCamera() {
    transform().SetLocalPosition(initialLocalPosition_);
    transform().SetLocalRotation(initialLocalRotation_);
}

CameraView CameraAgent::View() const {
    // A real camera supplies its own view. Otherwise the default lens values are kept and only
    // this object's pose and the screen size are filled in, so queries still work.
    if (const ::Camera* cam = camera_.Get()) return cam->View();
    CameraView v;
    v.position = transform().Position();
    v.rotation = transform().Rotation();
    v.pixelSize = {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
    return v;
}

glm::vec3 CameraAgent::GetScreenToWorldPoint(const glm::vec3& screen) const {
    return CameraMath::ScreenToWorldPoint(View(), screen);
}

glm::vec3 CameraAgent::GetWorldToScreenPoint(const glm::vec3& world) const {
    return CameraMath::WorldToScreenPoint(View(), world);
}

Ray CameraAgent::GetScreenPointerRay() const {
    return GetScreenPointRay(PointerPosition());
}

Ray CameraAgent::GetScreenPointRay(const glm::vec2& screen) const {
    return CameraMath::ScreenPointToRay(View(), screen);
}

Ray CameraAgent::GetScreenCenterRay() const {
    return CameraMath::ViewportCenterRay(View());
}

glm::vec3 CameraAgent::GetGroundPlanePoint() const {
    // Normal straight up and distance 0: the horizontal plane through the world origin, y = 0.
    return GetPlanePoint(Plane{{0.f, 1.f, 0.f}, 0.f});
}

glm::vec3 CameraAgent::GetPlanePoint(const Plane& plane) const {
    return GetPlanePoint(plane, PointerPosition());
}

glm::vec3 CameraAgent::GetPlanePoint(const Plane& plane, const glm::vec2& screen) const {
    // The pixel becomes a ray through the current view, and the ray is then met with the plane.
    return CameraMath::GetPlanePoint(GetScreenPointRay(screen), plane);
}

bool CameraAgent::IsVisible(const Bounds& worldBounds) const {
    return CameraMath::IsVisible(View(), worldBounds);
}
