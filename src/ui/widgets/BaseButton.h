// BaseButton: turns raw pointer events into a click — only when the pointer is released over the
// button without having left it or dragged — and forwards drags to an enclosing scroll view.
//
//   button->onClicked.Subscribe([] { ... });   // also reachable as OnClickUp()
//   button->isInteractive = false;             // the look follows one frame later (Update)
//
// Subclasses give the look: Down, Up, FailedUp, ToInteractive, ToNonInteractive.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

class ScrollRect;

class BaseButton : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollRect* parentScrollRect = nullptr;
    Event<> onClicked;
    bool isInteractive = true;
    bool dragCheck = true;
    bool isInteractiveChanged = true;
    bool isHovered = false;
    bool isDragged = false;
    bool IsClicked = false;
    Event<> OnClickDown;

    Event<>& OnClickUp() { return onClicked; }
    void SetScrollRect(ScrollRect* scrollView) { parentScrollRect = scrollView; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    virtual void Down() = 0;
    virtual void Up() = 0;
    virtual void FailedUp() = 0;
    virtual void ToInteractive() = 0;
    virtual void ToNonInteractive() = 0;

    void Update() override;

private:
    ScrollRect* ActiveScrollRect() const;
};
