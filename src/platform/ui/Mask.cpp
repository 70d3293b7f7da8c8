/*
 * Holds the mask's slot in its object's UiSiblings from creation to destruction; creation also
 * marks the layout dirty.
 */
#include "platform/ui/Mask.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

void Mask::OnCreate() {
    rect_ = AttachSibling<Mask>(this, &UiSiblings::mask);
    RectTransform::MarkLayoutDirty();
}

void Mask::OnDestroy() {
    DetachSibling<Mask>(this, rect_, &UiSiblings::mask);
}
