/*
 * Polls the pointer once per frame and turns it into flags that other components read. Update
 * first asks IsBlocked whether input is allowed, then clears the old flags and detects new ones,
 * and finally measures mouse movement for the swipe test. The interface hit test decides which of
 * the scene or interface variants is set beside the general flag.
 */
#include "input/InputController.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

void InputController::OnCreate() {
    Instance = this;
    if (!eventSystem) eventSystem = EventSystem::Current();
    hits_.reserve(16);
    SetEventSystemOn(false);
}

void InputController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InputController::SetEventSystemOn(bool on) {
    // IsBlocked calls this every frame, so SetEnabled is reached only when the state really
    // changes.
    if (eventSystem && eventSystem->Enabled() != on) eventSystem->SetEnabled(on);
}

void InputController::InitializeEventSystem() {
    // Stopping the pending routine makes a repeated call restart the wait instead of leaving two
    // running.
    StopRoutine(enableRoutine_);
    enableRoutine_ = StartRoutine(EnableEventSystemLater());
}

Routine InputController::EnableEventSystemLater() {
    co_await WaitUnscaledSeconds{0.1f};
    SetEventSystemOn(true);
}

glm::vec3 InputController::PointerPosition() const {
    if (Input::TouchCount() > 0) return {Input::GetTouch(0).position, 0};
    return Input::MousePosition();
}

glm::vec2 InputController::PointerNormalizedPosition() const {
    glm::vec3 p = PointerPosition();
    // A pointer at x 540 on a screen 1080 wide gives 0.5.
    return {p.x / static_cast<float>(Input::ScreenWidth()), p.y / static_cast<float>(Input::ScreenHeight())};
}

glm::vec2 InputController::PointerDeltaPosition() const {
    if (Input::TouchCount() > 0) return Input::GetTouch(0).deltaPosition;
    return mouseDeltaPosition;
}

glm::vec3 InputController::ScreenToLocalCameraPosition(glm::vec2 s, float z, const Camera& camera) const {
    glm::vec3 world = camera.ScreenToWorldPoint({s.x, s.y, z});
    // Going through world space and back gives a point relative to the camera, so camera movement
    // alone doesn't look like a drag.
    return camera.transform().InverseTransformPoint(world);
}

bool InputController::IsPointerOverUIObject() {
    // Cleared before the early return, so a missing event system can't leave old hits behind.
    hits_.clear();
    if (!eventSystem) return false;
    glm::vec3 p = PointerPosition();
    eventSystem->RaycastAll({p.x, p.y}, hits_);
    return !hits_.empty();
}

// Despite their name, blockers are the only objects that let input through while the list is
// filled: hitting one returns false, and hitting none returns true. The call also switches the
// event system to match, so it is more than a query.
bool InputController::IsBlocked() {
    if (blockers.empty()) {
        SetEventSystemOn(true);
        return false;
    }
    std::vector<GameObject*> hits; // a fresh hit test: it only runs while blockers exist
    if (eventSystem) {
        glm::vec3 p = PointerPosition();
        eventSystem->RaycastAll({p.x, p.y}, hits);
    }
    // Objects are compared by pointer, so a hit on a child of a listed object doesn't count unless
    // the child is listed too.
    for (GameObject* h : hits)
        if (std::find(blockers.begin(), blockers.end(), h) != blockers.end()) {
            SetEventSystemOn(true);
            return false;
        }
    SetEventSystemOn(false);
    return true;
}

void InputController::ResetFlags() {
    // Must precede the clearing below, because it reads the previous frame's held flag. A swipe
    // therefore stays marked as performed through the release frame and is forgotten on the next
    // reset.
    if (!GetPointerHeld) IsSwipePerformed = false;
    GetPointerDown = GetPointerDownOnScene = GetPointerDownOnUI = false;
    GetPointerUp = GetPointerUpOnScene = GetPointerUpOnUI = false;
    GetPointerHeld = GetPointerHeldOnScene = GetPointerHeldOnUI = false;
    GetTouchHeld = GetTouchHeldOnScene = GetTouchHeldOnUI = false;
    GetMouseHeld = GetMouseHeldOnScene = GetMouseHeldOnUI = false;
    GetSwipe = GetSwipeOnScene = GetSwipeOnUI = false;
    hits_.clear();
}

void InputController::Update() {
    if (!IsBlocked()) {
        ResetFlags();
        DetectInput();
    }
    glm::vec3 mouse = Input::MousePosition();
    // Measured on blocked frames too, so the first frame after unblocking doesn't see the whole
    // distance travelled meanwhile as one movement.
    mouseDeltaPosition = {mouse.x - lastMousePosition.x, mouse.y - lastMousePosition.y};
    lastMousePosition = mouse;
    DetectSwipe();
}

void InputController::SetDown() {
    GetPointerDown = true;
    (IsPointerOverUIObject() ? GetPointerDownOnUI : GetPointerDownOnScene) = true;
}

void InputController::SetUp() {
    GetPointerUp = true;
    (IsPointerOverUIObject() ? GetPointerUpOnUI : GetPointerUpOnScene) = true;
}

void InputController::DetectInput() {
    if (Input::TouchCount() > 0) {
        if (IsBlocked()) return;
        Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) {
            SetDown();
        } else if (t.phase != TouchPhase::Ended) { // cancelled counts as held
            GetTouchHeld = GetPointerHeld = true;
            if (IsPointerOverUIObject())
                GetTouchHeldOnUI = GetPointerHeldOnUI = true;
            else
                GetTouchHeldOnScene = GetPointerHeldOnScene = true;
        } else {
            SetUp();
        }
        return;
    }
    // The press frame sets only the down flags, since the held branch is an else. A swipe needs
    // the held flag, so it can start one frame later at the earliest.
    if (Input::GetMouseButtonDown(0)) {
        SetDown();
    } else if (Input::GetMouseButton(0)) {
        GetMouseHeld = GetPointerHeld = true;
        if (IsPointerOverUIObject())
            GetMouseHeldOnUI = GetPointerHeldOnUI = true;
        else
            GetMouseHeldOnScene = GetPointerHeldOnScene = true;
    } else if (Input::GetMouseButtonUp(0)) {
        SetUp();
    }
}

void InputController::DetectSwipe() {
    if (IsSwipePerformed || !GetPointerHeld) return;
    glm::vec2 d = PointerDeltaPosition();
    // Comparing squares avoids a root. With a threshold of 10, a move of (6, 8) gives 100 and is
    // not yet a swipe, while (8, 8) gives 128 and is.
    if (d.x * d.x + d.y * d.y <= swipeSensetivity * swipeSensetivity) return;
    if (GetPointerHeldOnScene)
        GetSwipeOnScene = true;
    else if (GetPointerHeldOnUI)
        GetSwipeOnUI = true;
    GetSwipe = true;
    IsSwipePerformed = true;
}
