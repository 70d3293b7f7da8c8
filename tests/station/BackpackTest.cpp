/*
 * Checks the backpack as a stack of items in a grid: where slots lie, how items enter, leave and
 * close gaps, and how timed runs unload them. Peek calls look at an item, while Get calls take it
 * out and drop it. Unloading runs belong to a caller, take matching items from the top down and
 * hand each one to a callback. A run ends when its counts are met, when it is stopped or when the
 * backpack is cleared.
 */
#include "../sell/SellFixture.h"

#include "platform/core/GameObject.h"
#include "station/Backpack.h"
#include "util/MathParabola.h"

#include <vector>

namespace {

using selltest::ExpectNear;

// The backpack stands at x = 10, away from the origin, so a mix-up of local and world positions
// changes the numbers and fails a test.
struct BackpackTest : selltest::SellTest {
    Backpack* backpack = nullptr;
    // Stands for whoever starts a run. StopUnloading uses it to find the run to stop.
    GameObject* caller = nullptr;
    std::vector<int> processed; // ids, in unloading order

    BackpackTest() {
        GameObject* go = scene->CreateObject("Backpack");
        go->transform().SetPosition({10, 0, 0});
        backpack = go->AddComponent<Backpack>();
        backpack->holder = &go->transform();
        caller = scene->CreateObject("Caller");
    }
    // Items placed at once, bottom first.
    std::vector<BackpackItem*> Fill(const std::vector<int>& ids) {
        // A time of 0 puts items in their slots without any frames. The list also holds items the
        // backpack refused, which is how the overflow test gets hold of its extra one.
        std::vector<BackpackItem*> out;
        for (int id : ids) {
            out.push_back(MakeItem(id));
            backpack->AddItem(out.back(), 0.f, glm::vec3(0));
        }
        return out;
    }
    Backpack::ItemCallback Process() {
        return [this](BackpackItem* item) { processed.push_back(item->ID()); };
    }
};

struct SlotCase {
    int index;
    glm::vec3 position;
};

TEST_F(BackpackTest, DefaultGridPlacesSlotsRowByRowThenLayerByLayer) {
    // A layer is 3 wide and 4 deep. Slot 11 is column 2, row 3, giving (1, 0, 3), and slot 12
    // starts the next layer. Ten such layers of 12 make the 120 checked below.
    const SlotCase cases[] = {
        {0, {-1, 0, 0}}, {1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {-1, 0, 1}}, {11, {1, 0, 3}}, {12, {-1, 1, 0}},
    };
    for (const SlotCase& c : cases)
        ExpectNear(backpack->GetItemLocalPosition(c.index), c.position, 0.f,
                   "slot " + std::to_string(c.index));
    EXPECT_EQ(backpack->MaxItemsCount(), 120);

    // Two columns half a unit apart lie at x = -0.25 and 0.25. With one row a layer holds 2, so
    // slot 3 is the second column of layer 1, at y = 2.
    backpack->widthCount = 2;
    backpack->widthSpacing = 0.5f;
    backpack->depthCount = 1;
    backpack->heightSpacing = 2;
    ExpectNear(backpack->GetItemLocalPosition(1), {0.25f, 0, 0}, 0.f, "only x is centred");
    ExpectNear(backpack->GetItemLocalPosition(3), {0.25f, 2, 0}, 0.f);
}

TEST_F(BackpackTest, HundredTwentiethItemRaisesOnFullOnceAndTheNextIsIgnored) {
    int full = 0;
    Connection c = backpack->OnFull.Subscribe([&] { ++full; });
    // One short of the capacity, so the event must not have been raised yet.
    std::vector<int> ids(119, 1);
    Fill(ids);
    EXPECT_EQ(full, 0);
    BackpackItem* last = Fill({1})[0];
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(backpack->IsFull());
    ExpectNear(last->transform().LocalPosition(), backpack->GetItemLocalPosition(119), 0.f);
    BackpackItem* extra = Fill({1})[0];
    EXPECT_EQ(full, 1);
    EXPECT_EQ(backpack->CurrentItemsCount(), 120);
    EXPECT_FALSE(extra->IsPicked);
    c.Disconnect();
}

TEST_F(BackpackTest, AddedItemFliesOnAnArcIntoTheNextSlotAndAPickedItemIsRefused) {
    // Takes slots 0 and 1, so the flying item is bound for slot 2 at (1, 0, 0).
    Fill({1, 1});
    BackpackItem* item = MakeItem(1, {10, 0, -4});
    backpack->AddItem(item, 0.5f, glm::vec3(0));
    EXPECT_TRUE(item->IsPicked);
    // The first step ran at once, from where it was: local (0, 0, -4) in the holder.
    ExpectNear(item->transform().LocalPosition(),
               MathParabola::Parabola({0, 0, -4}, backpack->GetItemLocalPosition(2), 1.f, Dt / 0.5f), 1e-5f,
               "leaves from where it was");
    // Start and slot are both at y = 0 in the holder, so the highest y seen is the arc height
    // itself.
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        peak = std::max(peak, item->transform().LocalPosition().y);
    }
    EXPECT_NEAR(peak, 1.f, 0.01f);
    ExpectNear(item->transform().LocalPosition(), backpack->GetItemLocalPosition(2), 1e-5f);

    GameObject* otherGo = scene->CreateObject("Other");
    auto* other = otherGo->AddComponent<Backpack>();
    // The item still belongs to the first backpack. The second must neither count it nor take over
    // its parent.
    other->AddItem(item, 0.f, glm::vec3(0));
    EXPECT_EQ(other->CurrentItemsCount(), 0);
    EXPECT_EQ(item->transform().Parent(), &backpack->transform());
}

TEST_F(BackpackTest, RemovingIndexFiveOfTenSlidesTheFourAboveDownWithoutArcs) {
    std::vector<BackpackItem*> items = Fill({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Takes the item out, so those from 6 to 9 each move down one slot.
    BackpackItem* removed = backpack->GetItem(5);
    ASSERT_EQ(removed, items[5]);
    EXPECT_FALSE(removed->IsPicked);
    EXPECT_EQ(removed->transform().Parent(), nullptr);
    ExpectNear(removed->Position(), backpack->transform().TransformPoint(backpack->GetItemLocalPosition(5)),
               1e-5f, "dropped where it stood");
    EXPECT_EQ(backpack->GetSaveData(), (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9}));

    // Halfway through updatePositionsTime (the first step ran at once) each item is halfway, on the
    // straight line (no arc up).
    Frames(2);
    for (int i = 5; i < 9; ++i) {
        // Item 6 goes from slot 6 at (-1, 0, 2) to slot 5 at (1, 0, 1), so halfway it is at (0, 0,
        // 1.5). The slots involved are all in the bottom layer, so an arc would show as y above 0.
        // Three steps for half the way means 0.1 s for the whole.
        const glm::vec3 from = backpack->GetItemLocalPosition(i + 1), to = backpack->GetItemLocalPosition(i);
        const glm::vec3 p = items[static_cast<size_t>(i + 1)]->transform().LocalPosition();
        ExpectNear(p, from + (to - from) * 0.5f, 1e-4f, "item " + std::to_string(i + 1) + " halfway");
    }
    Frames(5);
    for (int i = 0; i < 9; ++i)
        ExpectNear(backpack->PeekItem(i)->transform().LocalPosition(), backpack->GetItemLocalPosition(i),
                   1e-5f);
    ExpectNear(items[4]->transform().LocalPosition(), backpack->GetItemLocalPosition(4), 0.f, "below stays");
}

TEST_F(BackpackTest, LookupsTakeTheHighestOfAKindAndReturnNoneOutsideTheList) {
    std::vector<BackpackItem*> items = Fill({7, 3, 7, 3});
    EXPECT_EQ(backpack->GetItemsCount(7), 2);
    EXPECT_EQ(backpack->PeekLastItem(), items[3]);
    // Takes index 2, the upper of the two 7s, and leaves 7, 3, 3. Index 3 is then past the end,
    // which is why the calls with 3 below return null.
    EXPECT_EQ(backpack->GetLastItem(7), items[2]);
    EXPECT_EQ(backpack->GetLastItem(9), nullptr);
    EXPECT_EQ(backpack->GetItem(-1), nullptr);
    EXPECT_EQ(backpack->GetItem(3), nullptr);
    EXPECT_EQ(backpack->PeekItem(3), nullptr);
    EXPECT_EQ(backpack->GetLastItem(), items[3]);
    EXPECT_EQ(backpack->GetSaveData(), (std::vector<int>{7, 3}));
}

TEST_F(BackpackTest, NewHeightChangesCapacityAndRePlacesEveryItem) {
    std::vector<BackpackItem*> items = Fill({1, 1, 1});
    // Moved behind the backpack's back, so the item returns to its slot only if the backpack
    // places its items again.
    items[1]->transform().SetLocalPosition({0, 9, 9}); // knocked out of its slot
    backpack->SetHeightCount(10);
    Frames(10);
    ExpectNear(items[1]->transform().LocalPosition(), {0, 9, 9}, 0.f, "same height: nothing happens");
    // Two layers of 12 give 24 slots, still plenty for the three items, and the change sends the
    // displaced one home.
    backpack->SetHeightCount(2);
    EXPECT_EQ(backpack->MaxItemsCount(), 24);
    Frames(10);
    ExpectNear(items[1]->transform().LocalPosition(), backpack->GetItemLocalPosition(1), 1e-5f);
}

TEST_F(BackpackTest, CountedRunUnloadsTheTopTwoOfTheKindThenCompletes) {
    std::vector<BackpackItem*> items = Fill({7, 1, 7, 7, 1});
    int done = 0;
    // Each pair is an id and how many to take. The first 7 taken is index 3, leaving 7, 1, 7, 1,
    // and the next is index 2, leaving 7, 1, 1. The 7 at the bottom stays.
    backpack->StartUnloading(caller, 0.1f, Process(), [&] { ++done; }, {{7, 2}});
    EXPECT_EQ(processed, (std::vector<int>{7})); // the first leaves at once
    EXPECT_EQ(backpack->PeekItem(3), items[4]);
    Frames(6); // 0.1 s
    EXPECT_EQ(processed.size(), 1u);
    Frames(1); // and one more frame
    EXPECT_EQ(processed, (std::vector<int>{7, 7}));
    EXPECT_EQ(done, 0);
    // Completion is not reported together with the last item but within the following interval, so
    // done is still 0 just above.
    Frames(8);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(backpack->UnloadingCount(), 0u);
    EXPECT_EQ(backpack->GetSaveData(), (std::vector<int>{7, 1, 1}));
    EXPECT_EQ(backpack->PeekItem(0), items[0]);
}

TEST_F(BackpackTest, UnlimitedKindNeverCompletesAndWaitsForNewItems) {
    Fill({7});
    int done = 0;
    // A count of -1 means no limit. The run empties the backpack, stays registered and picks up
    // the two items added later.
    backpack->StartUnloading(caller, 0.f, Process(), [&] { ++done; }, {{7, -1}});
    Frames(5);
    Fill({7, 7});
    Frames(10);
    EXPECT_EQ(processed, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(backpack->UnloadingCount(), 1u);
    backpack->StopAllUnloading();
    EXPECT_EQ(backpack->UnloadingCount(), 0u);
}

TEST_F(BackpackTest, EmptyRunCompletesBeforeStartUnloadingReturnsAndLeavesNoEntry) {
    int done = 0;
    backpack->StartUnloading(caller, 0.1f, Process(), [&] { ++done; }, {});
    EXPECT_EQ(done, 1);
    EXPECT_EQ(backpack->UnloadingCount(), 0u);
    // So the next run of this caller is the one StopUnloading stops.
    Fill({7, 7});
    backpack->StartUnloading(caller, 0.1f, Process(), nullptr, {{7, -1}});
    backpack->StopUnloading(caller);
    Frames(20);
    EXPECT_EQ(processed.size(), 1u);
}

TEST_F(BackpackTest, StopUnloadingStopsOnlyTheCallersEarlierRun) {
    Fill({1, 2, 1, 2});
    std::vector<int> first, second;
    backpack->StartUnloading(caller, 0.5f, [&](BackpackItem* i) { first.push_back(i->ID()); }, nullptr,
                             {{1, -1}});
    backpack->StartUnloading(caller, 0.5f, [&](BackpackItem* i) { second.push_back(i->ID()); }, nullptr,
                             {{2, -1}});
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    // Both runs have the same caller, and one call ends only the one started first.
    backpack->StopUnloading(caller);
    EXPECT_EQ(backpack->UnloadingCount(), 1u);
    // More than the 30 frames of the 0.5 s interval, so the remaining run takes its second item
    // while the stopped one would have had time to do so too.
    Frames(40);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<int>{2, 2}));
}

TEST_F(BackpackTest, PredicateRunTakesMatchingItemsUntilStopped) {
    Fill({1, 5, 2, 6});
    // This form takes a test instead of counts and has no completion callback. It works from the
    // top, so 6 leaves before 5, while 1 and 2 stay.
    backpack->StartUnloading(
        caller, 0.f, [](BackpackItem* i) { return i->ID() >= 5; }, Process());
    Frames(10);
    EXPECT_EQ(processed, (std::vector<int>{6, 5}));
    Fill({8});
    Frames(3);
    EXPECT_EQ(processed, (std::vector<int>{6, 5, 8}));
    EXPECT_EQ(backpack->UnloadingCount(), 1u);
    // Clearing ends the waiting run as well as removing the items, so nothing is left to take
    // items added afterwards.
    backpack->ClearAllItems();
    EXPECT_EQ(backpack->UnloadingCount(), 0u);
    EXPECT_EQ(backpack->CurrentItemsCount(), 0);
}

} // namespace
