// The HUD in the game's own scene (data/level.json): the back button's badge, fireworks, arrows.
#include "../core/LevelControllerFixture.h"

#include "effects/ParticlesController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "station/ProductionSegment.h"
#include "ui/widgets/HyperCasualButton.h"
#include "ui/windows/HUD.h"

#include <algorithm>

namespace {

class HUDTest : public leveltest::LevelControllerTest {
protected:
    // The order matters: Build creates the HUD that Instance returns, and the tap on the
    // placeholder buys the line whose stations all the tests use.
    void SetUp() override {
        LevelControllerTest::SetUp();
        Build();
        hud = HUD::Instance;
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->IsOpen());
        Tap(leveltest::BoxCenter(Line(0)->placeholder.container)); // the free first line
        ASSERT_TRUE(Line(0)->IsBought);
    }
    // Selects by a real tap on the station in the world, so the camera must have it in view. The
    // HUD's group changes along with the selection.
    void Select(ProductionSegment* station) {
        Tap(leveltest::BoxCenter(station->gameObject()));
        ASSERT_EQ(controller->CurrentSelectable, station);
        Frames(40); // the camera and the group fade settle
    }
    void TapUi(const HyperCasualButton& button) { Tap(play::Centre(button)); }
    bool Badge() const { return hud->backButton->indicator->gameObject()->ActiveSelf(); }
    std::vector<ProductionSegment*> Stations() const {
        return {Line(0)->tubesMachine(), Line(0)->container(), Line(0)->sellArea()};
    }
    // The lowest gold at which a station other than s can be bought, which is the badge's
    // threshold while s is selected.
    uint64_t CheapestOtherThan(const ProductionSegment* s) const {
        uint64_t cheapest = UINT64_MAX;
        for (ProductionSegment* o : Stations())
            if (o != s) cheapest = std::min(cheapest, o->Price());
        return cheapest;
    }

    HUD* hud = nullptr;
};

TEST_F(HUDTest, TheBackButtonBadgeFollowsGoldWhileAStationIsSelected) {
    const std::vector<ProductionSegment*> all = Stations();
    const auto byPrice = [](auto* a, auto* b) { return a->Price() < b->Price(); };
    ProductionSegment* cheapest = *std::min_element(all.begin(), all.end(), byPrice);
    ProductionSegment* dearest = *std::max_element(all.begin(), all.end(), byPrice);
    // The gap must be strict: with an equally cheap second station, gold equal to the cheapest
    // price would rightly light the badge and the later check for the selected station would mean
    // nothing.
    ASSERT_LT(cheapest->Price(), CheapestOtherThan(cheapest));

    Gold().Set(0);
    Select(dearest);
    EXPECT_EQ(hud->CurrentGroupIndex(), HUD::StationGroup);
    EXPECT_FALSE(Badge());
    // One below the threshold and then exactly on it: if the cheapest other station cost 50, gold
    // 49 leaves the badge off and 50 lights it.
    Gold().Set(CheapestOtherThan(dearest) - 1);
    EXPECT_FALSE(Badge());
    Gold().Add(1); // another station's price: no selection change needed
    EXPECT_TRUE(Badge());

    TapUi(*hud->backButton);
    EXPECT_EQ(controller->CurrentSelectable, nullptr);
    EXPECT_EQ(hud->CurrentGroupIndex(), HUD::MainGroup);
    Gold().Set(0);
    Select(cheapest);
    Gold().Set(cheapest->Price()); // only the selected station is affordable
    EXPECT_FALSE(Badge());
    Gold().Set(CheapestOtherThan(cheapest));
    EXPECT_TRUE(Badge());

    // Closed (another window is open): gold no longer reaches the badge until the HUD reopens.
    hud->CloseNow();
    Gold().Set(0);
    // Reopening listens to gold again but does not work the badge out afresh: it still shows the
    // state from before the closing, although gold is now 0. The next change, to 1, puts it right.
    hud->OpenNow();
    EXPECT_TRUE(Badge());
    Gold().Add(1);
    EXPECT_FALSE(Badge());
}

TEST_F(HUDTest, FireworksOnlyForAnUpgradeWhileAStationIsSelected) {
    GameObject* go = scene->CreateObject("Particles");
    auto* fireworks = go->AddComponent<Fireworks>();
    go->AddComponent<ParticlesController>()->Fireworks = fireworks;
    // Reads the routine handle at each call, so a routine started after this line is seen.
    const auto playing = [&] { return scene->Routines().IsRunning(fireworks->fireworksCor); };

    ASSERT_EQ(hud->CurrentGroupIndex(), HUD::MainGroup);
    // With no station selected, the same kind of upgrade must start nothing; the second half
    // repeats it with a selection.
    Line(0)->sellArea()->LevelUp();
    EXPECT_FALSE(playing());

    Select(Line(0)->container());
    Line(0)->container()->LevelUp();
    EXPECT_TRUE(playing());
}

TEST_F(HUDTest, AnArrowRunsOnlyTheActionAssignedLast) {
    HyperCasualButton& up = *hud->ArrowButtons.arrowUp;
    ASSERT_TRUE(up.gameObject()->ActiveSelf()); // the level controller's: to the next line
    ASSERT_FALSE(hud->ArrowButtons.arrowDown->gameObject()->ActiveSelf());
    TapUi(up);
    EXPECT_EQ(controller->currentProductionLineIndex, 1);
    EXPECT_TRUE(hud->ArrowButtons.arrowDown->gameObject()->ActiveSelf());

    std::vector<int> ran;
    // Each assignment replaces the one before. If they added up, the tap would record 1 and 2 and
    // also run the controller's own move to another line.
    hud->ArrowButtons.OnArrowUpClick([&] { ran.push_back(1); });
    hud->ArrowButtons.OnArrowUpClick([&] { ran.push_back(2); });
    TapUi(up);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_EQ(controller->currentProductionLineIndex, 1); // the controller's action is gone too
}

} // namespace
