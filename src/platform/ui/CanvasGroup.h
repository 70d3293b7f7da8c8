// CanvasGroup: fades and switches a whole subtree. Alpha multiplies down the tree (a nested group's
// alpha times its parents'); blocksRaycasts false lets touches through every graphic below it;
// interactable is data for widgets that ask (hit tests ignore it). ignoreParentGroups starts afresh.
//
//   window->GetComponent<CanvasGroup>()->alpha = 0.5f;
//
// Only enabled groups count. Cost: plain data, read by the draw list and the hit test.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class RectTransform;

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group's alpha times its enabled parents' (up to a group that ignores its parents).
    float EffectiveAlpha() const;
    bool IsInteractableInHierarchy() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};
