/*
 * Ties a canvas group to the RectTransform on its object, and computes its alpha and interactable
 * state by walking up the parents past disabled groups.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

void CanvasGroup::OnCreate() {
    rect_ = AttachSibling<CanvasGroup>(this, &UiSiblings::group);
}

void CanvasGroup::OnDestroy() {
    DetachSibling<CanvasGroup>(this, rect_, &UiSiblings::group);
}

float CanvasGroup::EffectiveAlpha() const {
    float a = 1;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            a *= g->alpha;
            // Tested after the multiply, so the ignoring group's own alpha still counts: 0.5 under
            // an ignoring 0.8 gives 0.4.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool CanvasGroup::IsInteractableInHierarchy() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            // Reached only when this group is itself interactable.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
