// IdleSystem: a self-contained set of numbered upgrades whose price and effect value come from a
// shared data asset by level — unbounded linear growth (IdleDataInfinite) or a value spread across a
// fixed level range (IdleDataRange). Levels count from 1 and are kept under "IdleSystem" (id → level).
//
//   auto speed = std::make_shared<IdleDataRange>();  speed->valueRange = {1, 3};  speed->levelsRange = {1,
//   10}; system->AddUpgrade(7, speed); IdleSystem::Upgrade* u = system->GetUpgradeById(7); if (gold >=
//   u->Price()) u->LevelUp();
//
// Loads on creation, saves on focus loss. Cost: every query is O(1); GetUpgradeById is linear.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class IdleData {
public:
    uint64_t initialPrice = 0;   // scene data
    uint64_t priceIncrement = 0; // scene data

    virtual ~IdleData() = default;
    // initialPrice + priceIncrement × level, wrapping like any unsigned 64-bit sum.
    virtual uint64_t Price(int level) const;
    virtual float Value(int level) const = 0;
    virtual bool IsLastLevel(int level) const = 0;
    virtual int LevelUp(int level) const = 0;
};

class IdleDataInfinite : public IdleData {
public:
    float initialValue = 0;   // scene data
    float valueIncrement = 0; // scene data

    float Value(int level) const override {
        return initialValue + valueIncrement * static_cast<float>(level);
    }
    bool IsLastLevel(int) const override { return false; }
    int LevelUp(int level) const override; // one more, up to the largest int
};

class IdleDataRange : public IdleData {
public:
    std::pair<float, float> valueRange{0.f, 1.f}; // scene data: the value at the first and last level
    std::pair<int, int> levelsRange{1, 1};        // scene data: first and last level

    float Value(int level) const override;
    bool IsLastLevel(int level) const override { return level >= levelsRange.second; }
    int LevelUp(int level) const override;
};

class IdleAdapter;

class IdleSystem : public Component {
public:
    static constexpr const char* SaveKey = "IdleSystem";

    class Upgrade {
    public:
        struct SaveData {
            int id = 0;
            int currentLevel = 1;
        };

        int Id = 0;                           // scene data
        std::shared_ptr<const IdleData> Data; // scene data, shared between upgrades
        int CurrentLevel = 1;
        Event<> OnLevelUp;

        float Value() const { return Data ? Data->Value(CurrentLevel) : 0.f; }
        uint64_t Price() const { return Data ? Data->Price(CurrentLevel) : 0; }
        bool IsLastLevel() const { return !Data || Data->IsLastLevel(CurrentLevel); }
        void LevelUp();
        void SetCurrentLevel(int level) { CurrentLevel = level; }
        void Initialize(int level) { CurrentLevel = level; }
        void Initialize() { CurrentLevel = 1; }
        void Reset() { CurrentLevel = 1; }
        SaveData GetSaveData() const { return {Id, CurrentLevel}; }
    };

    using Upgrades = std::vector<std::unique_ptr<Upgrade>>; // each upgrade keeps its address (events)

    IdleAdapter* adapter = nullptr; // scene data
    Upgrades upgrades;              // scene data

    Upgrade& AddUpgrade(int id, std::shared_ptr<const IdleData> data);

    void Initialize();
    void Load();
    void Save() const;
    Upgrade* GetUpgradeById(int id);

    void OnCreate() override { Initialize(); }
    void OnFocusLost() override { Save(); }
};

// Where a view of the upgrades gets them: the system hands over its array on creation.
class IdleAdapter : public Component {
public:
    const IdleSystem::Upgrades* upgrades = nullptr;

    void Initialize(const IdleSystem::Upgrades& list) { upgrades = &list; }
};
