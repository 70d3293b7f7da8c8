/*
 * Checks gold and gem bookkeeping at two levels: a bare Currency, whose listeners log what each
 * change reports, and a CurrencyController living in a scene with a save store on disk. The second
 * test runs two scenes in turn over one save file, closing and reopening the store between them,
 * so the amounts found the second time must come from the file.
 */
#include "economy/CurrencyController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/save/SaveStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(Currency, AddReduceSaturateAndReportTheRequestedAmount) {
    Currency c;
    std::vector<uint64_t> changed, added;
    auto a = c.OnChanged.Subscribe([&](uint64_t v) { changed.push_back(v); });
    auto b = c.OnAdded.Subscribe([&](uint64_t v) { added.push_back(v); });
    c.Set(10);
    c.Reduce(25); // below zero: exactly 0, still reports 25
    EXPECT_EQ(c.Amount, 0u);
    c.Add(0); // adding nothing still tells everyone
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    c.Set(max - 5);
    c.Add(10); // would wrap to 4: saturates instead
    EXPECT_EQ(c.Amount, max);
    // Set reports the new amount, while Reduce and Add report what was asked for: the 25 appears
    // though only 10 could be taken, and the last 10 though only 5 fitted below the maximum.
    EXPECT_EQ(changed, (std::vector<uint64_t>{10, 25, 0, max - 5, 10}));
    EXPECT_EQ(added, (std::vector<uint64_t>{0, 10}));
}

TEST(CurrencyController, NewPlayerHas50GoldAndSavedAmountsComeBack) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("jl_currency_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SaveStore::Open(dir / "save.db");
    {
        Scene scene;
        auto* cc = scene.CreateObject("cc")->AddComponent<CurrencyController>();
        EXPECT_EQ(CurrencyController::Instance, cc);
        EXPECT_EQ(cc->Gold.Amount, 50u);
        EXPECT_EQ(cc->Gems.Amount, 0u);
        cc->Gold.Add(1000);
        cc->Gems.Add(7);
        cc->Save();
    }
    // Destroying the scene clears the singleton, so the next scene's controller can take its
    // place.
    EXPECT_EQ(CurrencyController::Instance, nullptr);
    SaveStore::Close();
    SaveStore::Open(dir / "save.db");
    {
        Scene scene;
        auto* cc = scene.CreateObject("cc")->AddComponent<CurrencyController>();
        // 50 + 1000: the starting gold is not granted again on top of a save.
        EXPECT_EQ(cc->Gold.Amount, 1050u);
        EXPECT_EQ(cc->Gems.Amount, 7u);
        // Generators stay inside their ranges, upper bounds excluded.
        for (int i = 0; i < 500; ++i) {
            cc->GenerateLevelReward(2);
            EXPECT_GE(cc->LevelReward, 60u);
            EXPECT_LT(cc->LevelReward, 100u);
            cc->GenerateAdRewardMultiplier();
            EXPECT_GE(cc->AdRewardMultiplier, 2u);
            EXPECT_LT(cc->AdRewardMultiplier, 10u);
        }
    }
    SaveStore::Close();
    std::filesystem::remove_all(dir);
}

} // namespace
