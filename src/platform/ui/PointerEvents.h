// Pointer events of the UI: the data every handler gets and the handler interfaces a component
// implements to receive them.
//
//   class Knob : public Component, public IPointerDownHandler, public IDragHandler {
//       void OnPointerDown(PointerEventData& e) override { ... e.position ... }
//       void OnDrag(PointerEventData& e) override { Move(e.delta); }
//   };
//
// Delivery (EventSystem): enter/exit go to every object between the old and the new hovered object
// and their nearest common parent; down goes to the nearest object upwards from the hit that handles
// it, and that object gets up and click; drags go to the nearest drag handler upwards from the hit
// (so a plain clickable inside a scroll view lets the view scroll; once a drag starts on another
// object than the pressed one, the pressed one gets its up and no click). Only enabled components on
// active objects receive events. Pointers in these structs are valid during the call only.
#pragma once

#include <glm/vec2.hpp>

class GameObject;

struct PointerEventData {
    int pointerId = -1;                    // -1: left mouse button; else the touch's finger id
    glm::vec2 position{0};                 // screen pixels, origin bottom left
    glm::vec2 delta{0};                    // since the previous frame
    glm::vec2 pressPosition{0};            // where the current press began
    GameObject* pointerEnter = nullptr;    // the hovered object (top-most hit)
    GameObject* pointerPress = nullptr;    // the object that received the down
    GameObject* rawPointerPress = nullptr; // the hit under the press, handler or not
    GameObject* pointerDrag = nullptr;     // the object receiving drags
    GameObject* currentHit = nullptr;      // top-most raycast target under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent to the drag target on press, before any drag (a scroll view stops its inertia).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
