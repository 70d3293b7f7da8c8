/*
 * Tracks one press from pointer down to pointer up and decides whether it was a click. Pointer
 * down resets the flags, leaving or dragging spoils the press, and pointer up reads the result.
 * Drag events also go to the parent scroll view while it is active.
 */
#include "ui/widgets/BaseButton.h"

#include "effects/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScrollRect.h"

void BaseButton::OnPointerDown(PointerEventData&) {
    if (!isInteractive) return;
    IsClicked = false;
    isHovered = true;
    isDragged = false;
    Down();
    OnClickDown.Raise();
}

void BaseButton::OnPointerExit(PointerEventData&) {
    // Nothing sets this back until the next press, so leaving and coming back still fails the
    // click.
    if (isInteractive) isHovered = false;
}

void BaseButton::OnPointerUp(PointerEventData&) {
    if (!isInteractive) return;
    if (!isHovered || isDragged) {
        FailedUp();
        return;
    }
    Up();
    // Set before the event so that subscribers already see it.
    IsClicked = true;
    SoundController::Play(GameSound::Click);
    onClicked.Raise();
}

ScrollRect* BaseButton::ActiveScrollRect() const {
    return parentScrollRect && parentScrollRect->gameObject()->ActiveInHierarchy() ? parentScrollRect
                                                                                   : nullptr;
}

void BaseButton::OnBeginDrag(PointerEventData& e) {
    if (ScrollRect* s = ActiveScrollRect()) s->OnBeginDrag(e);
}

void BaseButton::OnDrag(PointerEventData& e) {
    if (ScrollRect* s = ActiveScrollRect()) s->OnDrag(e);
    if (dragCheck) isDragged = true;
}

void BaseButton::OnEndDrag(PointerEventData& e) {
    if (ScrollRect* s = ActiveScrollRect()) s->OnEndDrag(e);
}

void BaseButton::Update() {
    // isInteractiveChanged holds the state last shown, so the look callbacks run once per change.
    if (isInteractive == isInteractiveChanged) return;
    isInteractiveChanged = isInteractive;
    if (isInteractive)
        ToInteractive();
    else
        ToNonInteractive();
}
