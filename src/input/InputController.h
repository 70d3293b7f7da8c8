// InputController: reduces the first touch (or the left mouse button) to one-frame pointer flags,
// split by whether the pointer is over the interface, and restricts input to blocker rectangles.
// Runs first in every frame; readers see the flags of the current frame.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Camera;
class EventSystem;
class GameObject;

class InputController : public Component {
public:
    static inline InputController* Instance = nullptr;

    EventSystem* eventSystem = nullptr; // scene data; the current one when empty
    std::vector<GameObject*> blockers;  // allowed interface rectangles (their objects)
    float swipeSensetivity = 10;        // pixels within one frame
    glm::vec3 lastMousePosition{0};
    glm::vec2 mouseDeltaPosition{0};

    bool GetPointerDown = false, GetPointerDownOnScene = false, GetPointerDownOnUI = false;
    bool GetPointerUp = false, GetPointerUpOnScene = false, GetPointerUpOnUI = false;
    bool GetPointerHeld = false, GetPointerHeldOnScene = false, GetPointerHeldOnUI = false;
    bool GetTouchHeld = false, GetTouchHeldOnScene = false, GetTouchHeldOnUI = false;
    bool GetMouseHeld = false, GetMouseHeldOnScene = false, GetMouseHeldOnUI = false;
    bool GetSwipe = false, GetSwipeOnScene = false, GetSwipeOnUI = false;
    bool IsSwipePerformed = false; // lives for one press

    InputController() { executionOrder = -1000; }

    glm::vec3 PointerPosition() const;
    glm::vec2 PointerNormalizedPosition() const;
    glm::vec2 PointerDeltaPosition() const;
    // The world point at depth zDistance in front of `camera` under the screen point, in camera space.
    glm::vec3 ScreenToLocalCameraPosition(glm::vec2 screenPoint, float zDistance, const Camera& camera) const;

    const std::vector<GameObject*>& Blockers() const { return blockers; }
    void AddBlocker(GameObject* rect) { blockers.push_back(rect); }
    void SetBlocker(GameObject* rect) { blockers.assign(1, rect); }
    void RemoveAllBlockers() { blockers.clear(); }
    bool IsBlocked();
    bool IsPointerOverUIObject();
    void InitializeEventSystem();

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override { InitializeEventSystem(); }
    void Update() override;

private:
    void ResetFlags();
    void DetectInput();
    void DetectSwipe();
    void SetDown();
    void SetUp();
    void SetEventSystemOn(bool on);
    Routine EnableEventSystemLater();

    std::vector<GameObject*> hits_; // reused by IsPointerOverUIObject
    RoutineHandle enableRoutine_;
};
