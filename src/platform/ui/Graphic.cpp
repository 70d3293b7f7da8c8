/*
 * Keeps a program-wide list of the enabled graphics and registers each graphic in its object's
 * UiSiblings. Creation and destruction set and clear the sibling slot, while enabling and
 * disabling add to and erase from the list.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {
std::vector<Graphic*>& Registry() {
    static std::vector<Graphic*> all;
    return all;
}
} // namespace

const std::vector<Graphic*>& Graphic::All() {
    return Registry();
}

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.Get()) return rt;
    return gameObject()->GetComponent<RectTransform>();
}

void Graphic::OnCreate() {
    rect_ = AttachSibling<Graphic>(this, &UiSiblings::graphic);
}

void Graphic::OnDestroy() {
    DetachSibling<Graphic>(this, rect_, &UiSiblings::graphic);
}

void Graphic::OnEnable() {
    // Sampled only here: moving an enabled object under or out of a canvas leaves the flag as it
    // was.
    onCanvas_ = gameObject()->GetComponentInParent<Canvas>() != nullptr;
    Registry().push_back(this);
}

void Graphic::OnDisable() {
    std::erase(Registry(), this);
}
