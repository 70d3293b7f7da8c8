/*
 * Evaluates two linear float formulas of level and stage over the station's coefficients and cuts
 * each result to whole units once, at the end.
 */
#include "station/AutoUpgradeData.h"

#include "station/Money.h"

uint64_t AutoUpgradeData::GetPrice(int level, int stage) const {
    // Example: P 100, priceMultiplier 0.5, stagePriceMultiplier 10, level 2, stage 1 give 100 + 50
    // + 100 + 20 = 270.
    const float P = initialPrice, L = static_cast<float>(level), S = static_cast<float>(stage);
    // The half of the initial price is always added.
    return Money::Truncate(P + P * 0.5f + P * priceMultiplier * L + stagePriceMultiplier * S * L);
}

uint64_t AutoUpgradeData::GetAdditionalIncome(int level, int stage) const {
    const float I = initialIncome, L = static_cast<float>(level), S = static_cast<float>(stage);
    return Money::Truncate(I + I * incomeMultiplier * L + stageIncomeMultiplier * S * L * 0.3f);
}
