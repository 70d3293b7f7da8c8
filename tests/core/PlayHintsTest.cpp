// The stations' play hints on the game scene's line 0: which station needs the player most, and whose
// visit is over after a few actions, as the container's state changes.
#include "../container/ContainerFixture.h"

#include <string>

namespace {

using containertest::ContainerTest;

TEST_F(ContainerTest, TheNeediestStationAndTheVisitsThatAreOverFollowTheContainer) {
    constexpr VisitLengths lengths = {.least = 4, .most = 14, .longest = 16};
    struct Case {
        int pieces, sellables; // of at most 16 pieces, 5 to a product; -1 sellables: a full backpack
        const char* neediest;
        const char* doneAtLeast; // the stations whose visit is over after `least` actions
    };
    const Case cases[] = {
        {0, 0, "tubes", "container sell"},
        {3, 3, "tubes", "container"},  // running low comes before waiting products
        {4, 1, "tubes", "container"},  // nothing presses: the machine
        {6, 0, "container", "sell"},   // cutting goes on while the container is under 0.6
        {10, 1, "container", "tubes"}, // from 0.6 the cutting visit may end for the baking
        {10, -1, "sell", "container"}, // nothing to bake into
        {16, -1, "sell", "tubes container"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " pieces, " + std::to_string(c.sellables) + " sellables");
        BuildRunning();
        container->piecesPerSellable = 5;
        container->maxPiecesCount = 16;
        FillWith(c.pieces);
        const int sellables = c.sellables < 0 ? container->backpack->MaxItemsCount() : c.sellables;
        for (int i = 0; i < sellables; ++i)
            container->AddSellable(container->CreateSellable(container->transform().Position()), 0);

        const ProductionSegment* neediest = line->NeediestStation();
        ASSERT_NE(neediest, nullptr);
        EXPECT_EQ(neediest->ReportName(), c.neediest);
        std::string done;
        for (const ProductionSegment* s : line->Stations()) {
            EXPECT_TRUE(s->VisitDone(lengths.longest, lengths)) << s->ReportName() << ": every visit ends";
            if (!s->VisitDone(lengths.least, lengths)) continue;
            if (!done.empty()) done += ' ';
            done += s->ReportName();
        }
        EXPECT_EQ(done, c.doneAtLeast);
    }
}

} // namespace
