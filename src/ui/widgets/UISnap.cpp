#include "ui/widgets/UISnap.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/CanvasPoint.h"

void UISnapToObject::OnCreate() {
    rectTransform = gameObject()->GetComponent<RectTransform>();
}

void UISnapToObject::AfterCamera() {
    // Behind the camera the viewport conversion still gives a point; the element is not hidden.
    if (target && rectTransform)
        rectTransform->SetAnchoredPosition(CanvasPoint::FromWorld(target->Position()));
}

void UISnapToUI::OnCreate() {
    rectTransform = gameObject()->GetComponent<RectTransform>();
}

void UISnapToUI::AfterCamera() {
    if (target && rectTransform) rectTransform->SetAnchoredPosition(target->AnchoredPosition());
}
