/*
 * Checks that an Upgradable, once loaded, runs the actions of its entries from 0 up to the loaded
 * index on the first frame. Each case saves an index through one object, then loads it into a Lamp
 * in a fresh scene, whose actions write to a log.
 */
#include "../e2e/Play.h"

#include "platform/core/Scene.h"
#include "platform/save/SaveStore.h"
#include "station/Upgradable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A derived list that attaches its actions in code, the way a component using it would.
struct Lamp : Upgradable {
    std::vector<std::string>* log = nullptr;
    void AdaptUpgrades() override {
        // Entry 1 stays without an action, so the replay has to step over it and its IsAdapted
        // remains false.
        for (size_t i = 0; i < upgrades.size(); ++i)
            if (i != 1) upgrades[i].SetAction([this, i] { log->push_back("step " + std::to_string(i)); });
        Upgradable::AdaptUpgrades();
    }
};

using UpgradableTest = play::StoreTest;

TEST_F(UpgradableTest, StartReplaysEveryActionUpToTheLoadedIndexUnderItsOwnKey) {
    SaveStore::Save<int32_t>("prodLine", 3); // the level controller's selected line: not ours
    struct Case {
        const char* name;
        int index;
        std::vector<std::string> replayed;
        bool last;
    };
    const std::vector<Case> cases = {
        {"index 0: the first only", 0, {"step 0"}, false},
        {"index 2: in order, skipping the empty one", 2, {"step 0", "step 2"}, false},
        {"the last index", 3, {"step 0", "step 2", "step 3"}, true},
        {"an index past the list replays it all", 9, {"step 0", "step 2", "step 3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // An object outside any scene is enough to write the index under the key that the Lamp
            // reads.
            Upgradable writer;
            writer.currentUpgradeIndex = c.index;
            writer.Save();
        }
        std::vector<std::string> log;
        Scene scene;
        Lamp* lamp = nullptr;
        {
            Scene::BuildScope build(scene);
            lamp = scene.CreateObject("Lamp")->AddComponent<Lamp>();
            lamp->log = &log;
            lamp->upgrades.resize(4);
            lamp->Load();
        }
        EXPECT_TRUE(log.empty()) << "nothing runs before the first frame";
        scene.Tick(1 / 60.f);
        EXPECT_EQ(log, c.replayed);
        EXPECT_EQ(lamp->IsLastUpgrade(), c.last);
        // CurrentUpgrade is the entry at the index itself, so index 3 still has one while 9 has
        // none.
        EXPECT_EQ(lamp->CurrentUpgrade() != nullptr, c.index < 4);
        EXPECT_TRUE(lamp->upgrades[0].IsAdapted);
        EXPECT_FALSE(lamp->upgrades[1].IsAdapted);
    }
    EXPECT_EQ(SaveStore::Load<int32_t>("prodLine", 0), 3);
}

} // namespace
