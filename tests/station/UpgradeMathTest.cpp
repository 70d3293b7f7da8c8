#include "station/AutoUpgradeData.h"
#include "station/IUpgradeable.h"
#include "station/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct InterpolationCase {
    glm::vec2 range;
    int target, progress;
    uint64_t expected;
};

TEST(Upgrade, PriceAndIncomeInterpolateInsideTheUpgrade) {
    const InterpolationCase cases[] = {
        {{100, 200}, 4, 0, 100},  {{100, 200}, 4, 1, 125}, {{100, 200}, 4, 2, 150}, {{100, 200}, 4, 3, 175},
        {{100, 200}, 4, 4, 200},  {{100, 200}, 4, 9, 200}, // above the target prices as full progress
        {{100, 200}, 4, -3, 100},                          // below 0 as progress 0
        {{70, 70}, 5, 3, 70},                              // equal ends: the same price for every step
        {{10, 11}, 3, 2, 10},                              // 10.666.. truncated, never rounded
        {{200, 100}, 4, 1, 175},                           // falling prices interpolate too
    };
    for (const auto& c : cases) {
        IUpgradeable::Upgrade u;
        u.price = c.range;
        u.additionalIncome = c.range;
        u.targetProgress = c.target;
        u.SetProgress(c.progress);
        EXPECT_EQ(u.Price(), c.expected) << c.range.x << ".." << c.range.y << " at " << c.progress;
        EXPECT_EQ(u.AdditionalIncome(), c.expected) << c.range.x << ".." << c.range.y << " at " << c.progress;
    }
}

TEST(Upgrade, FinalValuesTruncateTheFullEndAndProgressCompletesAtTheTarget) {
    IUpgradeable::Upgrade u;
    u.price = {1, 99.9f};
    u.additionalIncome = {0, 7.99f};
    u.targetProgress = 2;
    EXPECT_EQ(u.PriceFinal(), 99u);
    EXPECT_EQ(u.AdditionalIncomeFinal(), 7u);
    EXPECT_FALSE(u.IncrementProgress());
    EXPECT_FALSE(u.IsCompleted());
    EXPECT_TRUE(u.IncrementProgress());
    EXPECT_TRUE(u.IsCompleted());
    EXPECT_EQ(u.CurrentProgress(), 2);
}

struct AutoCase {
    AutoUpgradeData data;
    int level, stage;
    uint64_t price, income;
};

TEST(AutoUpgradeData, FormulasIn32BitFloatsInTheWrittenOrder) {
    const AutoCase cases[] = {
        // P = 100, priceMultiplier 0.25, stagePriceMultiplier 10; I = 5, incomeMultiplier 0.1,
        // stageIncomeMultiplier 2.
        {{100, 0.25f, 5, 0.1f, 10, 2}, 1, 0, 175, 5},
        {{100, 0.25f, 5, 0.1f, 10, 2}, 5, 2, 375, 13},
        // Float order matters: 0.1f*1.5 + 0.1f*0.7f*55 is 4 in floats but 3.99999999 in doubles.
        {{0.1f, 0.7f, 0, 0, 0, 0}, 55, 0, 4, 0},
        // The 0.3 constant is the float nearest to it: 0.7f*2*50*0.3f + 1 is 22 (21.9999996 with 0.3).
        {{0, 0, 1, 0, 0, 0.7f}, 50, 2, 0, 22},
        // Half of the initial price is always added.
        {{10, 0, 0, 0, 0, 0}, 7, 3, 15, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.data.GetPrice(c.level, c.stage), c.price) << "L=" << c.level << " S=" << c.stage;
        EXPECT_EQ(c.data.GetAdditionalIncome(c.level, c.stage), c.income)
            << "L=" << c.level << " S=" << c.stage;
    }
}

TEST(Money, TruncatesTowardZeroAndKeepsOutOfRangeValuesInRange) {
    EXPECT_EQ(Money::Truncate(2.99f), 2u);
    EXPECT_EQ(Money::Truncate(-0.5f), 0u);
    EXPECT_EQ(Money::Truncate(-1e9f), 0u);
    EXPECT_EQ(Money::Truncate(std::nanf("")), 0u);
    EXPECT_EQ(Money::Truncate(1e30f), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Money::Truncate(16777216.f), 16777216u);
}

} // namespace
