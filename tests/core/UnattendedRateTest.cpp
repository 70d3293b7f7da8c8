// A line's unattended rate in the game's own scene: which stage sets the pace for a given saw
// output, when a saw sample describes the line, and the lines that need a finger.
#include "LevelControllerFixture.h"

#include "container/AutoBaker.h"
#include "container/Container.h"
#include "core/UnattendedRate.h"
#include "tube/AutoSaw.h"
#include "tube/TubesMachine.h"

namespace {

class UnattendedRateTest : public leveltest::LevelControllerTest {
protected:
    // Line 0 bought with its stations at these indices, the pins in.
    ProductionLine& LineAt(int32_t tubes, int32_t container, int32_t sell = 3) {
        SaveStore::Save("IsTutorialFinished", true);
        SaveStore::Save("PL_0", SaveIntList{0});
        SaveStore::Save("TM_0_0", tubes);
        SaveStore::Save("CR_0_1", container);
        SaveStore::Save("SA_0_2", sell);
        Build();
        return *Line(0);
    }
};

TEST_F(UnattendedRateTest, TheSlowestStageSetsThePace) {
    ProductionLine& line = LineAt(4, 3);
    const double bakes = 1 / (2 * AutoBaker::PulseTime + line.container()->autoBaker->delay);
    struct Case {
        double piecesPerSecond;
        LineStage limit;
        double products;
    };
    for (const Case& c : {Case{4, LineStage::Saw, 0.4}, Case{9, LineStage::Baker, bakes}}) {
        SCOPED_TRACE(c.piecesPerSecond);
        const SawSample sample{4, 0, c.piecesPerSecond * 60, 60};
        const LineRate r = UnattendedRate(line, &sample);
        EXPECT_EQ(r.limit, c.limit);
        EXPECT_NEAR(r.piecesPerSecond, c.piecesPerSecond, 1e-9);
        EXPECT_NEAR(r.bakesPerSecond, bakes, 1e-6);
        EXPECT_GT(r.salesPerSecond, bakes) << "three workers outsell one auto baker";
        EXPECT_NEAR(r.productsPerSecond, c.products, 1e-6);
        EXPECT_NEAR(r.goldPerSecond, c.products * double(line.FinalPrice()), 1e-3);
    }
}

// A sample of another machine state, or one too short, does not describe the line: the line's
// fake-production pace stands in until its own output is known.
TEST_F(UnattendedRateTest, OnlyASampleOfTheLinesOwnMachineStateCounts) {
    ProductionLine& line = LineAt(4, 3);
    const double fakePace = TubesMachine::AutoSpawnsPerDelay / line.tubesMachine()->autoSaw->Delay();
    struct Case {
        const char* what;
        SawSample sample;
        double pieces;
    } cases[] = {
        {"its own", {4, 0, 120, 60}, 2},
        {"another upgrade's", {3, 0, 120, 60}, fakePace},
        {"other pins'", {4, 2, 120, 60}, fakePace},
        {"too short", {4, 0, 40, 20}, fakePace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(UnattendedRate(line, &c.sample).piecesPerSecond, c.pieces, 1e-9);
    }
    EXPECT_NEAR(UnattendedRate(line, nullptr).piecesPerSecond, fakePace, 1e-9);
}

TEST_F(UnattendedRateTest, ALineThatNeedsAFingerEarnsNothing) {
    struct Case {
        int32_t tubes, container;
        LineStage limit;
    };
    for (const Case& c : {Case{2, 3, LineStage::NoSaw}, Case{4, 1, LineStage::NoBaker}}) {
        SCOPED_TRACE(static_cast<int>(c.limit));
        const LineRate r = UnattendedRate(LineAt(c.tubes, c.container), nullptr);
        EXPECT_EQ(r.limit, c.limit);
        EXPECT_FALSE(r.RunsAlone());
        EXPECT_EQ(r.goldPerSecond, 0);
    }
    EXPECT_EQ(UnattendedRate(*Line(1), nullptr).limit, LineStage::NotBought);
}

} // namespace
