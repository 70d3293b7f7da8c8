// CurrencyController: owns gold and gems, loads and saves them, and grants rewards.
#pragma once

#include "economy/Currency.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <glm/vec2.hpp>

class CurrencyController : public Component {
public:
    static inline CurrencyController* Instance = nullptr;

    Currency Gold, Gems;
    glm::ivec2 levelReward{30, 50}; // base level reward range, upper bound excluded
    uint64_t advertisementReward = 300;
    glm::ivec2 adRewardMultiplier{2, 10}; // upper bound excluded by the integer generator
    uint64_t LevelReward = 0;
    uint64_t AdRewardMultiplier = 0;
    static inline Event<> OnReward;

    uint64_t AdvertisementReward() const { return advertisementReward; }

    void Load();
    void SaveGold();
    void SaveGems();
    void Save();

    // Products are taken modulo 2^64; the addition itself saturates (Currency::Add).
    void AddLevelReward(uint64_t multiplier);
    void AddLevelWithAdReward();
    void GetAdvertisementReward(uint64_t multiplier);
    void AddCustomReward(uint64_t amount);
    void GenerateLevelReward(uint64_t multiplier);
    void GenerateAdRewardMultiplier();
    void GenerateAdRewardMultiplier(float maxMultiplier);
    void ResetGold() { Gold.Reset(); }
    void ResetGems() { Gems.Reset(); }

    void OnCreate() override;
    void OnDestroy() override;
};
