/*
 * Checks that the sell area passes its upgrade numbers on to registers, workers and customers, and
 * that screen taps speed the characters up for a short while. The fixture rewrites upgrades 0 and
 * 1 before Load, because Load applies the starting upgrade. Taps count only while the area is
 * selected, so the tap test adds an input controller, then loads, activates and selects, in that
 * order.
 */
#include "SellAreaFixture.h"

namespace {

using selltest::SellAreaTest;

class SellAreaStationTest : public SellAreaTest {
protected:
    void SetUp() override {
        SellAreaTest::SetUp();
        SellArea::SellAreaUpgrade& start = sellArea->upgrades[0];
        start.WorkersCount = 2;
        start.CostumersCount = 3;
        start.CashRegistersCount = 2;
        start.WorkersSpeed = 4;
        SellArea::SellAreaUpgrade& next = sellArea->upgrades[1];
        next.WorkersCount = 3;
        next.CostumersCount = 3;
        next.CashRegistersCount = 3;
        next.WorkersSpeed = 5;
    }
    // A press applied in its frame; the release waits for the next.
    void Tap() {
        play::Press(*scene, {500, 900});
        Input::QueueMouseButton(0, false, 500, 900);
    }
    // With no characters at all this is true for either argument, so load the area first. In a
    // mixed crowd it is false for both.
    bool AllSpedUp(bool on) const {
        for (const Worker* w : workers->workers)
            if (w->IsSpeedUpEnabled != on) return false;
        for (const Costumer* c : costumers->Costumers)
            if (c->IsSpeedUpEnabled != on) return false;
        return true;
    }
};

TEST_F(SellAreaStationTest, FirstRunAppliesTheStartingUpgradeAndALevelUpRecountsEveryone) {
    sellArea->Load();
    EXPECT_EQ(registers->OpenCount(), 2);
    ASSERT_EQ(workers->workers.size(), 2u);
    EXPECT_EQ(costumers->Costumers.size(), 3u);
    for (const Worker* w : workers->workers)
        EXPECT_EQ(w->speed, 4.f);
    for (const Costumer* c : costumers->Costumers)
        EXPECT_EQ(c->speed, 10.f) << "customers keep their template's speed";

    gold->Set(100);
    sellArea->TryToUpgrade();
    ASSERT_EQ(sellArea->currentUpgradeIndex, 1);
    EXPECT_EQ(registers->OpenCount(), 3);
    ASSERT_EQ(workers->workers.size(), 3u);
    // The two workers from the first run must change too, from 4 to 5.
    for (const Worker* w : workers->workers)
        EXPECT_EQ(w->speed, 5.f) << "the new worker too";
}

TEST_F(SellAreaStationTest, TapsPointOneSecondApartKeepTheSpeedUpOnUntilPointThreeAfterTheLast) {
    scene->CreateObject("Input")->AddComponent<InputController>();
    sellArea->Load();
    sellArea->Activate();
    sellArea->Select();
    Frames(30);
    ASSERT_TRUE(AllSpedUp(false));

    std::vector<bool> on; // per frame, from the first tap
    for (int tap = 0; tap < 3; ++tap) {
        Tap();
        on.push_back(AllSpedUp(true));
        for (int i = 1; i < 6; ++i) { // 0.1 s between taps
            Frames(1);
            on.push_back(AllSpedUp(true));
            // Fails if a frame ever leaves some characters sped up and others not.
            EXPECT_TRUE(AllSpedUp(true) || AllSpedUp(false));
        }
    }
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        on.push_back(AllSpedUp(true));
    }
    // On from the first tap's frame through 0.3 s (18 frames) after the last tap's, then off.
    const int lastTap = 12, offFrom = lastTap + 18;
    // Taps fall on entries 0, 6 and 12, so the speed-up should end at 12 + 18 = 30. The list has
    // 18 + 30 = 48 entries, which leaves frames after the end to show that it stays off.
    for (int i = 0; i < static_cast<int>(on.size()); ++i) {
        if (i >= offFrom - 1 && i <= offFrom) continue; // the frame it ends on may round either way
        EXPECT_EQ(on[static_cast<size_t>(i)], i < offFrom) << "frame " << i << " after the first tap";
    }

    Tap();
    ASSERT_TRUE(AllSpedUp(true));
    // No frame runs before the check: deselecting has to end the speed-up itself, not wait for the
    // 0.3 s to pass.
    sellArea->Deselect();
    EXPECT_TRUE(AllSpedUp(false));
    EXPECT_FALSE(sellArea->IsDetectingSpeedUp());
    Tap();
    EXPECT_TRUE(AllSpedUp(false));
}

} // namespace
