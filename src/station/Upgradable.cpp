#include "station/Upgradable.h"

#include "platform/save/SaveStore.h"

#include <algorithm>

const Upgradable::Upgrade* Upgradable::CurrentUpgrade() const {
    if (currentUpgradeIndex < 0 || currentUpgradeIndex >= static_cast<int>(upgrades.size())) return nullptr;
    return &upgrades[currentUpgradeIndex];
}

void Upgradable::ApplyUpgrades() const {
    // A saved index past the list (a shorter list in newer data) replays the whole list.
    const int last = std::min(currentUpgradeIndex, static_cast<int>(upgrades.size()) - 1);
    for (int i = 0; i <= last; ++i)
        upgrades[i].Apply();
}

void Upgradable::Save() const {
    SaveStore::Save<int32_t>(saveKey, currentUpgradeIndex);
}

void Upgradable::Load() {
    currentUpgradeIndex = SaveStore::Load<int32_t>(saveKey, 0);
}
