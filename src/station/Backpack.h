// Backpack: an ordered stack of BackpackItems in a 3D grid of slots under a holder transform. Added
// items fly into the next slot, the items above a removed one slide down a slot each, and the grid
// can grow in height. Unloading runs hand items out one at a time at an interval.
//
//   backpack->AddItem(item, 0.5f, glm::vec3(0));     // flies on an arc into the top slot
//   BackpackItem* top = backpack->GetLastItem();     // removed and dropped; the rest re-placed
//   backpack->StartUnloading(caller, 0.2f, process, done, {{7, 2}});   // two items of kind 7
//
// Slots fill along x first (centred on the holder's x), then rows along +z, then layers along +y.
// Cost: removal re-places the items above the slot (one move routine each).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

class BackpackItem;
class GameObject;
class Transform;

class Backpack : public Component {
public:
    using ItemCallback = std::function<void(BackpackItem*)>;
    using ItemMatch = std::function<bool(BackpackItem*)>;

    // One unloading run: who asked for it, and for counted runs how many of each kind go.
    class UnloadingData {
    public:
        struct ItemData {
            int id;
            int count; // -1: no limit
            int unloaded;
        };
        UnloadingData(GameObject* target, const std::vector<std::pair<int, int>>& itemsToUnload);

        GameObject* Target() const { return target.Get(); }
        bool IsThisIsAnIDToUnload(int id) const;
        bool IsTargetCountUnloaded(int id) const;
        void IncrementUnloadCounter(int id);
        bool IsAllUnloaded() const;

        Ref<GameObject> target;
        std::vector<ItemData> itemsData;
        RoutineHandle routine;
    };

    // Scene data.
    Transform* holder = nullptr;
    int widthCount = 3;
    float widthSpacing = 1;
    int heightCount = 10;
    float heightSpacing = 1;
    int depthCount = 4;
    float depthSpacing = 1;
    float updatePositionsTime = 0.1f; // seconds of the re-placing moves

    Event<> OnFull;

    int MaxItemsCount() const;
    // The slots of a grid of that many items wide, high and deep (each at least 1).
    static int Capacity(int width, int height, int depth);
    int CurrentItemsCount() const { return static_cast<int>(items.size()); }
    bool IsFull() const { return CurrentItemsCount() >= MaxItemsCount(); }
    const std::vector<Ref<BackpackItem>>& Items() const { return items; }

    void Initialize() {}
    // Ignored when full or when the item is held by any carrier. Raises OnFull when this fills it.
    void AddItem(BackpackItem* item, float time, const glm::vec3& scale);
    // Removes the item at index (none outside the list), re-places those above it and drops it.
    BackpackItem* GetItem(int index);
    BackpackItem* GetFirstItem(int index) { return GetItem(index); }
    BackpackItem* GetLastItem() { return GetItem(CurrentItemsCount() - 1); }
    BackpackItem* GetLastItem(int id); // the highest item of that kind
    BackpackItem* PeekItem(int index) const;
    BackpackItem* PeekLastItem() const { return PeekItem(CurrentItemsCount() - 1); }
    int GetItemsCount(int id) const;
    std::vector<int> GetSaveData() const; // kinds in slot order
    void ClearAllItems();                 // stops every run and destroys the items
    void SetHeightCount(int count);

    void UpdateAllItemsPosition(float time);
    void UpdateItemsPosition(int indexFrom, int indexTo, float time);
    glm::vec3 GetItemLocalPosition(int index) const;
    glm::vec3 GetItemLastLocalPosition() const;
    glm::vec3 GetLastWorldPosition() const;
    void EditorUpdateAllItemsPosition() { UpdateAllItemsPosition(0); }

    // A counted run: the first matching item leaves at once, later ones at most one per interval plus a
    // frame. Ends (onComplete, entry removed) once every count is reached; a count of -1 never ends.
    void StartUnloading(GameObject* caller, float interval, ItemCallback processItem,
                        std::function<void()> onComplete,
                        const std::vector<std::pair<int, int>>& itemsToUnload);
    // An endless run over the items `match` accepts; ends only when stopped.
    void StartUnloading(GameObject* caller, float interval, ItemMatch match, ItemCallback process);
    void StopUnloading(GameObject* target); // the earliest run of that caller only
    void StopAllUnloading();
    size_t UnloadingCount() const { return unloadingData.size(); }

    void OnDestroy() override;

private:
    Transform& Holder() const;
    // Top-down scan for the first item the run may take; -1 when none.
    int FindItemToUnload(const UnloadingData& data, const ItemMatch& match) const;
    void AddRun(std::shared_ptr<UnloadingData> data, Routine routine);
    void RemoveRun(const UnloadingData* data);
    Routine UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback processItem,
                         std::function<void()> onComplete);
    Routine UnloadindWithEachItemCheckCor(std::shared_ptr<UnloadingData> data, float interval,
                                          ItemMatch match, ItemCallback process);

    std::vector<Ref<BackpackItem>> items; // slot order; the last is the top
    std::vector<std::shared_ptr<UnloadingData>> unloadingData;
};
