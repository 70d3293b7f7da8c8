#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

float CanvasGroup::EffectiveAlpha() const {
    float a = 1;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            a *= g->alpha;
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
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
