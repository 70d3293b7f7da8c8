// EventSystem: the UI's pointer hit test and event delivery; switched on and off with SetEnabled.
//
//   std::vector<GameObject*> hits;
//   EventSystem::Current()->RaycastAll(pointer, hits);   // top-most first
//   eventSystem->SetEnabled(false);                      // the UI receives no events (hit tests work)
//
// Each frame (Update, right after the input controller) it reads one pointer from Input — the first
// touch, else the left mouse button — hit-tests it and delivers enter, exit, down, up, click,
// begin-drag, drag and end-drag to the handler interfaces of PointerEvents.h. A drag starts once the
// pointer is dragThreshold pixels from where it went down. Switching it off drops the pointer's state
// without sending events.
// Hit test: graphics with raycastTarget on enabled canvases that have an enabled GraphicRaycaster,
// top-most (last drawn) first, skipping subtrees under a canvas group that does not block raycasts
// and points outside an enclosing mask. Cost: one visit per element of the canvases (lays them out
// first when something changed).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

#include <glm/vec2.hpp>
#include <vector>

class GameObject;

class EventSystem : public Component {
public:
    float dragThreshold = 10; // pixels

    EventSystem() { executionOrder = -950; } // after the input controller, before the game
    static EventSystem* Current() { return current_; }

    // Every raycast target under the screen point, top-most first. Works while switched off too.
    virtual void RaycastAll(glm::vec2 screenPoint, std::vector<GameObject*>& results) const;

    // The pointer as last processed.
    const PointerEventData& Pointer() const { return data_; }
    GameObject* Hovered() const { return enter_.Get(); }
    GameObject* Pressed() const { return press_.Get(); }
    GameObject* Dragged() const { return dragging_ ? drag_.Get() : nullptr; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(GameObject* hit);
    void Release(GameObject* hit);
    void Drag();
    void EnterExit(GameObject* newEnter);
    void Sync(GameObject* hit);
    void ClearPointer();

    static EventSystem* current_;

    PointerEventData data_;
    Ref<GameObject> enter_, press_, rawPress_, drag_;
    std::vector<Ref<GameObject>> hovered_;
    bool dragging_ = false, eligibleForClick_ = false, pressed_ = false;
    bool hasLast_ = false;
    int lastPointerId_ = -1;
    glm::vec2 lastPosition_{0};
    mutable std::vector<GameObject*> hits_;
};
