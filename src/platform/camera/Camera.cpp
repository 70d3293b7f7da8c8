/*
 * Tracks the enabled cameras in one process-wide list, from which the main camera is picked, and
 * packs a camera's pose, lens and screen size into plain data for the camera maths.
 */
#include "platform/camera/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    // With no tagged camera, the one enabled earliest among those still enabled is used.
    return EnabledCameras().empty() ? nullptr : EnabledCameras().front();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}
void Camera::OnDisable() {
    // The list holds bare pointers, so a camera must leave it before it is destroyed.
    std::erase(EnabledCameras(), this);
}

float Camera::PixelWidth() const {
    return static_cast<float>(Input::ScreenWidth());
}
float Camera::PixelHeight() const {
    return static_cast<float>(Input::ScreenHeight());
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().Position();
    v.rotation = transform().Rotation();
    v.fieldOfView = fieldOfView;
    const float aspect = PixelWidth() / PixelHeight();
    if (fitWidthAspect > 0 && aspect > 0 && aspect < fitWidthAspect) {
        // A narrower screen sees as wide as one of fitWidthAspect and more of the height.
        const float half = glm::radians(fieldOfView) * 0.5f;
        // Keeps tan(half) × aspect, the half width seen, constant: 60 degrees fitted to aspect 1
        // becomes about 98 at aspect 0.5.
        v.fieldOfView = glm::degrees(2 * std::atan(std::tan(half) * fitWidthAspect / aspect));
    }
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.pixelSize = {PixelWidth(), PixelHeight()};
    return v;
}
