/*
 * Keeps items in a vector whose index is also the grid slot, so taking one out shifts the later
 * ones down and their positions are worked out again from the new indices. Unloading runs are
 * coroutines over that same vector: a step looks for the topmost item the run may take, removes it
 * through GetItem, hands it to a callback and waits. An entry in unloadingData ties a run to its
 * caller and holds the handle needed to stop it. Item moves, drops and run callbacks can call back
 * into the backpack, so the list is changed before they run.
 */
#include "station/Backpack.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "station/BackpackItem.h"

#include <algorithm>

// ---- UnloadingData ----

Backpack::UnloadingData::UnloadingData(GameObject* target_,
                                       const std::vector<std::pair<int, int>>& itemsToUnload)
    : target(target_) {
    itemsData.reserve(itemsToUnload.size());
    for (const auto& [id, count] : itemsToUnload)
        itemsData.push_back({id, count, 0});
}

bool Backpack::UnloadingData::IsThisIsAnIDToUnload(int id) const {
    return std::any_of(itemsData.begin(), itemsData.end(), [id](const ItemData& d) { return d.id == id; });
}

bool Backpack::UnloadingData::IsTargetCountUnloaded(int id) const {
    for (const ItemData& d : itemsData) {
        if (d.id != id) continue;
        // A kind without a limit is never reported as reached, so the search keeps offering it.
        // With {7, 2}, the second increment makes unloaded 2 and further items of kind 7 are
        // passed over.
        if (d.count == -1) return false;
        if (d.unloaded >= d.count) return true;
    }
    // A kind that is not listed also gives false, which is why FindItemToUnload asks
    // IsThisIsAnIDToUnload first.
    return false;
}

void Backpack::UnloadingData::IncrementUnloadCounter(int id) {
    for (ItemData& d : itemsData)
        if (d.id == id) ++d.unloaded;
}

bool Backpack::UnloadingData::IsAllUnloaded() const {
    // True for an empty list and for counts of 0, so such a counted run completes on its first
    // step without taking an item.
    return std::all_of(itemsData.begin(), itemsData.end(),
                       [](const ItemData& d) { return d.count != -1 && d.unloaded == d.count; });
}

// ---- Grid ----

int Backpack::Capacity(int width, int height, int depth) {
    // Sizes below 1 count as 1, here and in GetItemLocalPosition, which divides by the width and
    // the layer size.
    return std::max(width, 1) * std::max(height, 1) * std::max(depth, 1);
}

int Backpack::MaxItemsCount() const {
    return Capacity(widthCount, heightCount, depthCount);
}

Transform& Backpack::Holder() const {
    return holder ? *holder : transform();
}

glm::vec3 Backpack::GetItemLocalPosition(int index) const {
    const int width = std::max(widthCount, 1);
    const int perLayer = width * std::max(depthCount, 1);
    // Example with width 3, depth 4 and spacings of 1: index 17 has 12 slots per layer, so layer 1
    // and 5 within it, then row 1 and column 2. Centring takes 1 off x, giving (1, 1, 1).
    const int layer = index / perLayer;
    const int inLayer = index % perLayer;
    const int row = inLayer / width;
    const int column = inLayer % width;
    return {widthSpacing * static_cast<float>(column) - widthSpacing * static_cast<float>(width - 1) * 0.5f,
            heightSpacing * static_cast<float>(layer), depthSpacing * static_cast<float>(row)};
}

glm::vec3 Backpack::GetItemLastLocalPosition() const {
    // An empty backpack gives index -1, raised to 0, so the answer is the first slot.
    return GetItemLocalPosition(std::max(CurrentItemsCount() - 1, 0));
}

glm::vec3 Backpack::GetLastWorldPosition() const {
    return Holder().TransformPoint(GetItemLastLocalPosition());
}

void Backpack::UpdateAllItemsPosition(float time) {
    UpdateItemsPosition(0, CurrentItemsCount() - 1, time);
}

void Backpack::UpdateItemsPosition(int indexFrom, int indexTo, float time) {
    // The size is read again on each pass because MoveLocal runs the item's pending callback,
    // which may change the list. A slot whose object is gone is skipped but still takes up its
    // place.
    for (int i = std::max(indexFrom, 0); i <= indexTo && i < CurrentItemsCount(); ++i)
        if (BackpackItem* item = items[static_cast<size_t>(i)].Get())
            item->MoveLocal(GetItemLocalPosition(i), time, glm::vec3(0), false, nullptr);
}

void Backpack::SetHeightCount(int count) {
    // Lowering the height below what is held removes nothing: IsFull stays true until enough items
    // have left.
    count = std::max(count, 1);
    if (count == heightCount) return;
    heightCount = count;
    UpdateAllItemsPosition(updatePositionsTime);
}

// ---- Items ----

void Backpack::AddItem(BackpackItem* item, float time, const glm::vec3& scale) {
    // A refused item is left untouched and the caller gets no sign of it.
    if (!item || IsFull() || item->IsPicked) return;
    // Appended before PickUp so that the count minus one is the new item's own slot.
    items.emplace_back(item);
    item->PickUp(&Holder(), GetItemLocalPosition(CurrentItemsCount() - 1), time, scale, false, true, nullptr);
    if (IsFull()) OnFull.Raise();
}

BackpackItem* Backpack::GetItem(int index) {
    if (index < 0 || index >= CurrentItemsCount()) return nullptr;
    BackpackItem* item = items[static_cast<size_t>(index)].Get();
    // The slot goes even when its object no longer exists; the caller then gets null.
    items.erase(items.begin() + index);
    UpdateItemsPosition(index, CurrentItemsCount() - 1, updatePositionsTime);
    // Dropped last: Drop runs the item's pending callback and raises OnDropped, and those handlers
    // must find the item already out of the list.
    if (item) item->Drop();
    return item;
}

BackpackItem* Backpack::GetLastItem(int id) {
    for (int i = CurrentItemsCount() - 1; i >= 0; --i)
        if (BackpackItem* item = items[static_cast<size_t>(i)].Get(); item && item->ID() == id)
            return GetItem(i);
    return nullptr;
}

BackpackItem* Backpack::PeekItem(int index) const {
    if (index < 0 || index >= CurrentItemsCount()) return nullptr;
    return items[static_cast<size_t>(index)].Get();
}

int Backpack::GetItemsCount(int id) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [id](const Ref<BackpackItem>& r) {
        const BackpackItem* item = r.Get();
        return item && item->ID() == id;
    }));
}

std::vector<int> Backpack::GetSaveData() const {
    std::vector<int> ids;
    ids.reserve(items.size());
    // Slots whose object is gone add nothing, so the result can be shorter than CurrentItemsCount.
    for (const Ref<BackpackItem>& r : items)
        if (const BackpackItem* item = r.Get()) ids.push_back(item->ID());
    return ids;
}

void Backpack::ClearAllItems() {
    // Runs end before the list is emptied. The items are then destroyed without a call to Drop, so
    // its OnDropped is not raised here.
    StopAllUnloading();
    for (const Ref<BackpackItem>& r : items)
        if (BackpackItem* item = r.Get()) item->DestroyItem();
    items.clear();
}

// ---- Unloading runs ----

int Backpack::FindItemToUnload(const UnloadingData& data, const ItemMatch& match) const {
    for (int i = CurrentItemsCount() - 1; i >= 0; --i) {
        BackpackItem* item = items[static_cast<size_t>(i)].Get();
        if (!item) continue;
        // A given match decides alone and the counts are ignored; without one the kind must be
        // listed and still short of its count.
        if (match ? match(item)
                  : data.IsThisIsAnIDToUnload(item->ID()) && !data.IsTargetCountUnloaded(item->ID()))
            return i;
    }
    return -1;
}

// The entry is listed before its routine starts: a run that completes in its first step then removes
// itself instead of leaving a finished entry behind that StopUnloading would match first.
void Backpack::AddRun(std::shared_ptr<UnloadingData> data, Routine routine) {
    unloadingData.push_back(data);
    RoutineHandle h = StartRoutine(std::move(routine));
    const bool listed = std::any_of(unloadingData.begin(), unloadingData.end(),
                                    [&](const std::shared_ptr<UnloadingData>& d) { return d == data; });
    // The handle is stored only for a run that is still listed and going, since StopUnloading and
    // StopAllUnloading rely on it later.
    if (listed && scene().Routines().IsRunning(h))
        data->routine = h;
    else if (listed && !h) // the backpack is inactive: no routine serves the run
        RemoveRun(data.get());
}

void Backpack::RemoveRun(const UnloadingData* data) {
    // Compares the entry's address, not its caller, so other runs of the same caller stay. An
    // entry already removed is no error.
    std::erase_if(unloadingData, [data](const std::shared_ptr<UnloadingData>& d) { return d.get() == data; });
}

void Backpack::StartUnloading(GameObject* caller, float interval, ItemCallback processItem,
                              std::function<void()> onComplete,
                              const std::vector<std::pair<int, int>>& itemsToUnload) {
    auto data = std::make_shared<UnloadingData>(caller, itemsToUnload);
    // The coroutine takes its arguments by value because it outlives this call; references to them
    // would dangle.
    AddRun(data, UnloadindCor(data, interval, std::move(processItem), std::move(onComplete)));
}

void Backpack::StartUnloading(GameObject* caller, float interval, ItemMatch match, ItemCallback process) {
    auto data = std::make_shared<UnloadingData>(caller, std::vector<std::pair<int, int>>{});
    AddRun(data, UnloadindWithEachItemCheckCor(data, interval, std::move(match), std::move(process)));
}

void Backpack::StopUnloading(GameObject* target) {
    auto it =
        std::find_if(unloadingData.begin(), unloadingData.end(),
                     [target](const std::shared_ptr<UnloadingData>& d) { return d->Target() == target; });
    if (it == unloadingData.end()) return;
    std::shared_ptr<UnloadingData> data = *it; // the routine may be the caller: keep its data alive
    unloadingData.erase(it);
    if (data->routine) StopRoutine(data->routine);
}

void Backpack::StopAllUnloading() {
    // Moved to a local first, so the loop does not depend on the member list while routines stop,
    // and each entry lives until its own routine has been stopped.
    std::vector<std::shared_ptr<UnloadingData>> runs = std::move(unloadingData);
    unloadingData.clear();
    for (const std::shared_ptr<UnloadingData>& d : runs)
        if (d->routine) StopRoutine(d->routine);
}

Routine Backpack::UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback processItem,
                               std::function<void()> onComplete) {
    for (;;) {
        // Tested at the top of a step, so completion is reported after the wait that follows the
        // last item, not together with it. The run is still listed while onComplete runs.
        if (data->IsAllUnloaded()) {
            if (onComplete) onComplete();
            RemoveRun(data.get());
            co_return;
        }
        const int index = FindItemToUnload(*data, nullptr);
        if (index < 0) {
            // With nothing to take, the run looks again every frame without waiting the interval,
            // so a matching item added later leaves promptly.
            co_await NextFrame{};
            continue;
        }
        BackpackItem* item = GetItem(index);
        // Counted before processItem, which may destroy the item and so make its kind unreadable.
        if (item) data->IncrementUnloadCounter(item->ID());
        if (processItem && item) processItem(item);
        co_await WaitSeconds{interval};
        // Even with an interval of zero the run gives way for a frame here, so it cannot empty the
        // backpack in one step.
        co_await NextFrame{};
    }
}

Routine Backpack::UnloadindWithEachItemCheckCor(std::shared_ptr<UnloadingData> data, float interval,
                                                ItemMatch match, ItemCallback process) {
    (void)data; // kept alive with the run's entry
    for (;;) {
        // An empty match takes nothing: the run idles frame by frame until it is stopped.
        const int index = match ? FindItemToUnload(*data, match) : -1;
        if (index < 0) {
            co_await NextFrame{};
            continue;
        }
        BackpackItem* item = GetItem(index);
        if (process && item) process(item);
        co_await WaitSeconds{interval};
        co_await NextFrame{};
    }
}

void Backpack::OnDestroy() {
    // Only the runs are ended here; the items are neither dropped nor destroyed by this method.
    StopAllUnloading();
}
