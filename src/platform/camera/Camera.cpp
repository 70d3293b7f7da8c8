#include "platform/camera/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

Camera* Camera::Main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

float Camera::PixelWidth() const {
    return static_cast<float>(Input::ScreenWidth());
}
float Camera::PixelHeight() const {
    return static_cast<float>(Input::ScreenHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 camToWorld = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our forward is +z; GL's eye looks down -z.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}
