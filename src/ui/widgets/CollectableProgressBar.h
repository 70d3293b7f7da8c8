// CollectableProgressBar: a row of slots, one per level of a station; the icons of the levels
// reached are shown. CollectableProgressBarItem is one slot.
//
//   bar->CreateItems(5);      // destroys the old slots, makes five empty ones from itemPrefab
//   bar->UpdateItems(3);      // the first three collected
//   bar->PopupLastCollected();
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <vector>

class Image;

class CollectableProgressBarItem : public Component {
public:
    Image* icon = nullptr;

    void MakeEmpty();
    void MakeCollected();
    void Popup(); // tween id: the item

    void OnDestroy() override;
};

class CollectableProgressBar : public Component {
public:
    Template itemPrefab; // builds one slot with a CollectableProgressBarItem on its root
    std::vector<CollectableProgressBarItem*> items;
    std::vector<CollectableProgressBarItem*> collectedItems; // in the order first collected

    void CreateItems(int count);
    void UpdateItems(int collectedItemsAmount);
    void PopupLastCollected();
};
