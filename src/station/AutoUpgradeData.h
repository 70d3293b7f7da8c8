// AutoUpgradeData: a station's coefficients for automatic step prices and incomes (scene data).
//
//   data.GetPrice(level, stage);             // P + P*0.5 + P*priceMultiplier*L + stagePriceMultiplier*S*L
//   data.GetAdditionalIncome(level, stage);  // I + I*incomeMultiplier*L + stageIncomeMultiplier*S*L*0.3
//
// Level is the station's upgrade level (1 for a new station), stage its line's position in the level.
// 32-bit floats in the written order, truncated toward zero. Cost: a few flops.
#pragma once

#include <cstdint>

struct AutoUpgradeData {
    float initialPrice = 0;
    float priceMultiplier = 0;
    float initialIncome = 0;
    float incomeMultiplier = 0;
    float stagePriceMultiplier = 0;
    float stageIncomeMultiplier = 0;

    uint64_t GetPrice(int level, int stage) const;
    uint64_t GetAdditionalIncome(int level, int stage) const;
};
