/*
 * Builds a row of slots and switches their icons to match a count. CreateItems must come first,
 * since UpdateItems only touches existing slots and PopupLastCollected relies on the order
 * UpdateItems recorded.
 */
#include "ui/widgets/CollectableProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>

void CollectableProgressBarItem::MakeEmpty() {
    if (icon) icon->gameObject()->SetActive(false);
}

void CollectableProgressBarItem::MakeCollected() {
    if (icon) icon->gameObject()->SetActive(true);
}

void CollectableProgressBarItem::Popup() {
    // Ends a popup still in progress, so that two sequences don't pull at the same scale.
    Tweens::Kill(this);
    Tweens::Sequence()
        .SetId(this)
        .Append(UiTweens::Scale(gameObject(), glm::vec3(1.25f), 0.15f))
        .Append(UiTweens::Scale(gameObject(), glm::vec3(1), 0.15f));
}

void CollectableProgressBarItem::OnDestroy() {
    // The tween works on this slot's object and must not outlive it.
    Tweens::Kill(this);
}

void CollectableProgressBar::CreateItems(int count) {
    for (Transform* child : transform().Children())
        scene().Destroy(child->gameObject());
    items.clear();
    collectedItems.clear();
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene().Instantiate(itemPrefab, &transform());
        auto* item = go->GetComponent<CollectableProgressBarItem>();
        if (!item) {
            Log::Warning("CollectableProgressBar '", gameObject()->Name(), "': itemPrefab builds no item");
            scene().Destroy(go);
            // The same template would fail again, so the row stays short instead of holding null
            // slots.
            return;
        }
        items.push_back(item);
        item->MakeEmpty();
    }
}

void CollectableProgressBar::UpdateItems(int collected) {
    // With five slots, 7 counts as 5 and -1 as 0.
    const int n = std::clamp(collected, 0, static_cast<int>(items.size()));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        CollectableProgressBarItem* item = items[static_cast<size_t>(i)];
        if (i < n) {
            item->MakeCollected();
            // Each slot is recorded once: going from 3 to 4 adds only the fourth, which becomes
            // the one PopupLastCollected animates.
            if (std::find(collectedItems.begin(), collectedItems.end(), item) == collectedItems.end())
                collectedItems.push_back(item);
        } else {
            item->MakeEmpty();
        }
    }
}

void CollectableProgressBar::PopupLastCollected() {
    if (!collectedItems.empty()) collectedItems.back()->Popup();
}
