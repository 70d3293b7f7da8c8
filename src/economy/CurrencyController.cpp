/*
 * Keeps the stored amounts and the in-memory currencies in step, and pays rewards in two stages: a
 * Generate call rolls a reward or multiplier, and a later Add call pays it. Granting raises
 * OnReward after the gold is added but saves nothing, so a save call must follow.
 */
#include "economy/CurrencyController.h"

#include "platform/core/Random.h"
#include "platform/save/SaveStore.h"

void CurrencyController::OnCreate() {
    Instance = this;
    Load();
}

void CurrencyController::OnDestroy() {
    // A newer controller may have taken Instance over; it must not be cleared then.
    if (Instance == this) Instance = nullptr;
}

void CurrencyController::Load() {
    // A first run starts with 50 gold. Writing Amount directly skips the event, so it is raised by
    // hand.
    Gold.Amount = SaveStore::Load("GoldAmount", uint64_t{50});
    Gold.OnChanged.Raise(Gold.Amount);
    Gems.Amount = SaveStore::Load("GemsAmount", uint64_t{0});
    Gems.OnChanged.Raise(Gems.Amount);
}

void CurrencyController::SaveGold() {
    SaveStore::Save("GoldAmount", Gold.Amount);
}
void CurrencyController::SaveGems() {
    SaveStore::Save("GemsAmount", Gems.Amount);
}
void CurrencyController::Save() {
    SaveGold();
    SaveGems();
}

void CurrencyController::AddLevelReward(uint64_t multiplier) {
    Gold.Add(multiplier * LevelReward);
    OnReward.Raise();
}
void CurrencyController::AddLevelWithAdReward() {
    // Pays 0 until both values have been generated.
    Gold.Add(LevelReward * AdRewardMultiplier);
    OnReward.Raise();
}
void CurrencyController::GetAdvertisementReward(uint64_t multiplier) {
    Gold.Add(multiplier * advertisementReward);
    OnReward.Raise();
}
void CurrencyController::AddCustomReward(uint64_t amount) {
    Gold.Add(amount);
    OnReward.Raise();
}

void CurrencyController::GenerateLevelReward(uint64_t multiplier) {
    // With the default range and a multiplier of 2, the result lies between 60 and 98.
    LevelReward = multiplier * static_cast<uint64_t>(Random::Range(levelReward.x, levelReward.y));
}
void CurrencyController::GenerateAdRewardMultiplier() {
    AdRewardMultiplier = static_cast<uint64_t>(Random::Range(adRewardMultiplier.x, adRewardMultiplier.y));
}
void CurrencyController::GenerateAdRewardMultiplier(float maxMultiplier) {
    float v = Random::Range(static_cast<float>(adRewardMultiplier.x),
                            static_cast<float>(adRewardMultiplier.y) * maxMultiplier);
    // Converting a negative float to an unsigned integer is undefined, hence the zero; other
    // values lose their fraction.
    AdRewardMultiplier = v <= 0 ? 0 : static_cast<uint64_t>(v);
}
