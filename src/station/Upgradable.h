// Upgradable: a small general-purpose upgrade list — each entry a price, a level number and an action
// — and the index of the last one reached. Before the first frame it replays the actions of every
// entry up to that index, so a restored index restores what the upgrades did.
//
//   class Lamp : public Upgradable {
//       void AdaptUpgrades() override {
//           upgrades[1].SetAction([this] { brightness = 2; });
//           Upgradable::AdaptUpgrades();
//       }
//   };
//
// Kept under a key of its own (saveKey), so it never overwrites the level controller's selected line.
// Cost: the replay is one call per entry.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Upgradable : public Component {
public:
    class Upgrade {
    public:
        uint64_t price = 0; // scene data; nothing reads it here
        int level = 0;      // likewise
        std::function<void()> action;
        bool IsAdapted = false;

        void SetAction(std::function<void()> a) {
            action = std::move(a);
            IsAdapted = true;
        }
        void Apply() const {
            if (action) action();
        }
    };

    std::vector<Upgrade> upgrades; // scene data
    int currentUpgradeIndex = 0;
    std::string saveKey = "Upgradable"; // scene data

    // Null while the list is empty or the index lies outside it.
    const Upgrade* CurrentUpgrade() const;
    bool IsLastUpgrade() const { return currentUpgradeIndex >= static_cast<int>(upgrades.size()) - 1; }
    void ApplyUpgrades() const;

    void OnStart() override { AdaptUpgrades(); }
    virtual void Save() const;
    virtual void Load();
    virtual void AdaptUpgrades() { ApplyUpgrades(); }
};
