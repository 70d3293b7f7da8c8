/*
 * Checks how the idle data types turn a level into a price, a value and a next level, then runs an
 * IdleSystem in a scene against the save store. Both tests take their data from the same two
 * builder functions, so the numbers in the table also hold for the system's upgrades. In the scene
 * test the store is filled before the system is built, because the levels are taken from it at
 * that point. The focus-loss call has to come before the first scene ends, since the second scene
 * reads back what it wrote.
 */
#include "../e2e/Play.h"

#include "economy/IdleSystem.h"
#include "platform/core/Scene.h"
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

// Price and value grow in a straight line from level 0: level 10 costs 100 + 25 * 10 = 350 and is
// worth 1 + 0.5 * 10 = 6.
std::shared_ptr<IdleDataInfinite> Infinite() {
    auto d = std::make_shared<IdleDataInfinite>();
    d->initialPrice = 100;
    d->priceIncrement = 25;
    d->initialValue = 1;
    d->valueIncrement = 0.5f;
    return d;
}

// The value is spread over levels 1 to 5, so level 3, halfway, gives 3. The price is not held to
// that range: level 9 still costs 10 + 10 * 9 = 100.
std::shared_ptr<IdleDataRange> Range() {
    auto d = std::make_shared<IdleDataRange>();
    d->initialPrice = 10;
    d->priceIncrement = 10;
    d->valueRange = {2, 4};
    d->levelsRange = {1, 5};
    return d;
}

TEST(IdleData, PriceValueAndLevelUpByLevel) {
    const auto inf = Infinite();
    const auto range = Range();
    struct Case {
        const IdleData* data;
        int level;
        uint64_t price;
        float value;
        bool last;
        int next;
    };
    const std::vector<Case> cases = {
        {inf.get(), 1, 125, 1.5f, false, 2}, {inf.get(), 10, 350, 6, false, 11},
        {range.get(), 1, 20, 2, false, 2},   {range.get(), 3, 40, 3, false, 4},
        {range.get(), 5, 60, 4, true, 5},  // the last level stays
        {range.get(), 9, 100, 4, true, 5}, // value clamped past the range; level back to its last
        {range.get(), 0, 10, 2, false, 1}, // value clamped below the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.data == inf.get() ? "infinite" : "range") << " level " << c.level);
        EXPECT_EQ(c.data->Price(c.level), c.price);
        EXPECT_FLOAT_EQ(c.data->Value(c.level), c.value);
        EXPECT_EQ(c.data->IsLastLevel(c.level), c.last);
        EXPECT_EQ(c.data->LevelUp(c.level), c.next);
    }
    // UINT64_MAX + 2 * 1 passes the top by two and lands on 1.
    IdleDataInfinite wrap;
    wrap.initialPrice = UINT64_MAX;
    wrap.priceIncrement = 2;
    EXPECT_EQ(wrap.Price(1), 1u) << "64-bit sums wrap";
}

class IdleSystemTest : public play::StoreTest {
protected:
    // Upgrades 1 and 2 share the range data; 3 is unbounded.
    IdleSystem* Make(Scene& scene) {
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("IdleSystem");
        auto* system = go->AddComponent<IdleSystem>();
        system->adapter = go->AddComponent<IdleAdapter>();
        const auto range = Range();
        system->AddUpgrade(1, range);
        system->AddUpgrade(2, range);
        system->AddUpgrade(3, Infinite());
        return system;
    }
};

TEST_F(IdleSystemTest, LevelsComeFromTheSaveAndGoBackOnFocusLoss) {
    // One entry for each way a load can go: 2 is valid, 3 is below the first level, 99 has no
    // upgrade, and 1 is left out.
    SaveStore::Save("IdleSystem", std::map<int32_t, int32_t>{{2, 4}, {3, -2}, {99, 7}});
    {
        Scene scene;
        IdleSystem* system = Make(scene);
        EXPECT_EQ(system->adapter->upgrades, &system->upgrades);
        EXPECT_EQ(system->GetUpgradeById(1)->CurrentLevel, 1) << "absent: level 1";
        EXPECT_EQ(system->GetUpgradeById(2)->CurrentLevel, 4);
        EXPECT_EQ(system->GetUpgradeById(3)->CurrentLevel, 1) << "a broken level falls back to 1";
        EXPECT_EQ(system->GetUpgradeById(99), nullptr);

        IdleSystem::Upgrade& u = *system->GetUpgradeById(2);
        int raised = 0;
        auto sub = u.OnLevelUp.Subscribe([&] { ++raised; });
        // Level 4 of the range data: 10 + 10 * 4 = 50.
        EXPECT_EQ(u.Price(), 50u);
        u.LevelUp();
        EXPECT_TRUE(u.IsLastLevel());
        EXPECT_FLOAT_EQ(u.Value(), 4);
        u.LevelUp(); // at the last level: stays, still tells
        EXPECT_EQ(u.CurrentLevel, 5);
        EXPECT_EQ(raised, 2);
        system->GetUpgradeById(3)->LevelUp();
        scene.NotifyFocusLost();
    }
    // The save is rebuilt from the upgrades the system has: id 1 appears although it was absent
    // before, and the unknown id 99 is gone.
    EXPECT_EQ(SaveStore::Load("IdleSystem", std::map<int32_t, int32_t>{}),
              (std::map<int32_t, int32_t>{{1, 1}, {2, 5}, {3, 2}}));
    Scene scene;
    IdleSystem* system = Make(scene);
    EXPECT_EQ(system->GetUpgradeById(2)->CurrentLevel, 5);
    EXPECT_EQ(system->GetUpgradeById(3)->GetSaveData().currentLevel, 2);
    system->GetUpgradeById(3)->Reset();
    EXPECT_EQ(system->GetUpgradeById(3)->CurrentLevel, 1);
}

} // namespace
