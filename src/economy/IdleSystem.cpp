/*
 * Upgrades hold only a level and ask their shared data for price, value and next level. Creation
 * loads the levels before handing the list to the adapter, so a view starts from the saved state.
 */
#include "economy/IdleSystem.h"

#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "util/Utilities.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

uint64_t IdleData::Price(int level) const {
    // Levels start at 1, so the first price already includes one increment: 100 and 50 give 150.
    return initialPrice + priceIncrement * static_cast<uint64_t>(level);
}

// Unbounded data has no last level, so each level-up simply adds one.
int IdleDataInfinite::LevelUp(int level) const {
    return level < INT_MAX ? level + 1 : level;
}

float IdleDataRange::Value(int level) const {
    const float t =
        std::clamp(Utilities::Normalize(static_cast<float>(level), static_cast<float>(levelsRange.first),
                                        static_cast<float>(levelsRange.second), false, false),
                   0.f, 1.f);
    // The clamp keeps levels outside the range at an end value; halfway, a range of 1 to 3 gives
    // 2.
    return valueRange.first + (valueRange.second - valueRange.first) * t;
}

int IdleDataRange::LevelUp(int level) const {
    // With a last level of 10, level 10 stays at 10 and level 12 drops to 10.
    return std::min(level + 1, levelsRange.second);
}

void IdleSystem::Upgrade::LevelUp() {
    // The event is raised even when the level stays the same, at the last level or without data.
    if (Data) CurrentLevel = Data->LevelUp(CurrentLevel);
    OnLevelUp.Raise();
}

void IdleSystem::Initialize() {
    Load();
    if (adapter) adapter->Initialize(upgrades);
}

void IdleSystem::Load() {
    const auto saved = SaveStore::Load<std::map<int32_t, int32_t>>(SaveKey, {});
    for (auto& u : upgrades) {
        const auto it = saved.find(u->Id);
        // An upgrade with no saved entry starts at level 1.
        int level = it == saved.end() ? 1 : it->second;
        if (level < 1) {
            Log::Warning("IdleSystem: saved level " + std::to_string(level) + " of upgrade " +
                         std::to_string(u->Id) + " is below 1; using 1");
            level = 1;
        }
        u->Initialize(level);
    }
}

void IdleSystem::Save() const {
    std::map<int32_t, int32_t> levels;
    for (const auto& u : upgrades) {
        const Upgrade::SaveData d = u->GetSaveData();
        // Ids must be unique: with duplicates the last level is the one saved, and both load it.
        levels[d.id] = d.currentLevel;
    }
    SaveStore::Save(SaveKey, std::move(levels));
}

IdleSystem::Upgrade* IdleSystem::GetUpgradeById(int id) {
    const auto it =
        std::find_if(upgrades.begin(), upgrades.end(), [id](const auto& u) { return u->Id == id; });
    return it == upgrades.end() ? nullptr : it->get();
}

IdleSystem::Upgrade& IdleSystem::AddUpgrade(int id, std::shared_ptr<const IdleData> data) {
    // The upgrade lives on the heap, so the returned reference survives later growth of the
    // vector.
    auto& u = upgrades.emplace_back(std::make_unique<Upgrade>());
    u->Id = id;
    u->Data = std::move(data);
    return *u;
}
