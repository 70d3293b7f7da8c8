/*
 * Converts pointer flags into camera-local drags. InputJoyStick keeps an origin and a drag vector,
 * InputSlider keeps the last position and a smoothed movement, and both get their points from
 * PointerAtCameraDepth. JoystickUI shows the stick by reading the joystick's axis in FixedUpdate.
 * The input flags must be set before these Update methods run, which InputController's early
 * execution order provides.
 */
#include "input/InputJoyStick.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "util/Utilities.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {
const ::Camera* MainCamera() {
    if (!CameraController::Instance || !CameraController::Instance->camera) return nullptr;
    return CameraController::Instance->camera->Camera();
}
} // namespace

std::optional<glm::vec3> PointerAtCameraDepth(float z) {
    const InputController* input = InputController::Instance;
    const ::Camera* camera = MainCamera();
    if (!input || !camera) return std::nullopt;
    const glm::vec3 p = input->PointerPosition();
    return input->ScreenToLocalCameraPosition({p.x, p.y}, z, *camera);
}

void InputJoyStick::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InputJoyStick::Update() {
    const InputController* input = InputController::Instance;
    if (!input) return;
    if (input->GetPointerDown) {
        // Only the origin is set here; the drag itself is first measured on the next held frame.
        if (auto p = PointerAtCameraDepth(camZ)) startCamLocalPosition = *p;
        startPosition = input->PointerNormalizedPosition();
    } else if (input->GetPointerHeld) {
        if (auto p = PointerAtCameraDepth(camZ)) {
            targetDragLocalCamDirection = *p - startCamLocalPosition;
            // With radius 1 and a drag of length 1.5, the origin moves 0.5 towards the pointer, so
            // a still pointer measures 1 on the next frame. This frame's drag keeps its 1.5, and
            // GetAxis limits the result.
            const float length = glm::length(targetDragLocalCamDirection);
            // The origin trails the pointer so that a turn back responds at once.
            if (!fixedInitialPosition && length > radius)
                startCamLocalPosition += targetDragLocalCamDirection / length * (length - radius);
        }
    } else if (input->GetPointerUp) {
        // Only the target is zeroed, so with smoothing on the stick eases back to the centre.
        targetDragLocalCamDirection = glm::vec3(0);
    }
    // A smoothness of 5 and a frame of 0.02 s close a tenth of the gap. The clamp to 1 keeps a
    // long frame from overshooting the target.
    if (smoothness < 0)
        dragLocalCamDirection = targetDragLocalCamDirection;
    else
        dragLocalCamDirection += (targetDragLocalCamDirection - dragLocalCamDirection) *
                                 std::clamp(Time::DeltaTime() * smoothness, 0.f, 1.f);
}

glm::vec2 InputJoyStick::GetAxis() const {
    const glm::vec2 flat{dragLocalCamDirection.x, dragLocalCamDirection.y};
    const float flatLength = glm::length(flat);
    // Avoids dividing by zero when the drag has no sideways or vertical part.
    if (flatLength <= 1e-5f) return glm::vec2(0);
    return flat / flatLength * Utilities::Remap(glm::length(dragLocalCamDirection), 0, radius, 0, 1, true);
}

void InputSlider::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InputSlider::Update() {
    const InputController* input = InputController::Instance;
    if (!input) return;
    if (input->GetPointerDown)
        if (auto p = PointerAtCameraDepth(camZ)) lastPosition = *p;
    if (input->GetPointerHeld) {
        if (auto p = PointerAtCameraDepth(camZ)) {
            // From rest, a move of 0.2 at speed 3 aims for 0.6, and smoothness 0.25 brings Axis to
            // 0.15 in that frame. The step is per frame and not scaled by time.
            Axis += ((*p - lastPosition) * speed - Axis) * std::clamp(smoothness, 0.f, 1.f);
            lastPosition = *p;
        }
    } else if (input->GetPointerUp) {
        Axis = glm::vec3(0);
        lastPosition = glm::vec3(0);
    }
}

glm::vec3 JoystickUI::TouchPosition() const {
    const ::Camera* camera = MainCamera();
    const auto local = PointerAtCameraDepth(z);
    // Falls back to this object's own position, so Show always has a place for the images.
    if (!camera || !local) return transform().Position();
    return camera->transform().TransformPoint(*local);
}

void JoystickUI::Show() {
    const glm::vec3 at = TouchPosition();
    for (Image* image : {outline, point}) {
        if (!image) continue;
        image->gameObject()->SetActive(true);
        image->transform().SetPosition(at);
    }
}

void JoystickUI::Hide() {
    for (Image* image : {outline, point})
        if (image) image->gameObject()->SetActive(false);
}

void JoystickUI::Update() {
    const InputController* input = InputController::Instance;
    if (!input) return;
    if (input->GetPointerDown)
        Show();
    else if (input->GetPointerUp)
        Hide();
}

void JoystickUI::FixedUpdate() {
    const InputController* input = InputController::Instance;
    if (!input || !input->GetPointerHeld || !InputJoyStick::Instance || !outline || !point) return;
    const glm::vec2 a = InputJoyStick::Instance->GetAxis();
    glm::vec3 v{a.x, a.y, 0};
    const float length = glm::length(v);
    // The axis is at most 1 long, so this matters only for a radius below 1: at 0.5, full
    // deflection is cut to half a unit.
    if (length > radius) v *= radius / length;
    const glm::vec3 target = outline->transform().Position() + outline->transform().Rotation() * v;
    Transform& knob = point->transform();
    // Covers a quarter of the remaining distance per fixed step, so about a third is left after
    // four steps.
    knob.SetPosition(knob.Position() + (target - knob.Position()) * 0.25f);
}
