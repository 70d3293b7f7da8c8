// A line off screen: its pieces ride a counted belt instead of bodies and join the pile as entries
// without bodies; they take bodies again when the line comes back into view.
#include "../container/ContainerFixture.h"

#include "container/BeltTransit.h"
#include "platform/rope/scene/Rope.h"
#include "platform/ui/Text.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"

#include <gtest/gtest.h>

namespace {

using containertest::ContainerTest;

class OffScreenLineTest : public ContainerTest {
protected:
    void SetUp() override {
        BuildRunning();
        shredder = line->tubesMachine()->shredder;
        ASSERT_NE(shredder, nullptr);
        Frames(2);
        ASSERT_TRUE(line->IsOnScreen());
    }
    // Moves the box the camera test looks at, so the line leaves (or comes back into) the view.
    void OffScreen(bool off) {
        Transform& box = line->visibilityCollider->transform();
        if (off) home = box.Position();
        box.SetPosition(off ? home + glm::vec3(0, 500, 0) : home);
        Frames(1);
        ASSERT_EQ(line->IsOnScreen(), !off);
    }
    Rigidbody* Spawn() {
        return shredder->SpawnPiece(*line->tubesMachine()->RandomPiecePrefab(), shredder->RandomPoint());
    }
    // Bodies the shredder has let go that have not reached the container.
    int PiecesOnTheBelt() const {
        int n = 0;
        for (Transform* child : shredder->transform().Children())
            n += child->gameObject()->GetComponent<Rigidbody>() != nullptr;
        return n;
    }

    Shredder* shredder = nullptr;
    glm::vec3 home{0.f};
};

TEST_F(OffScreenLineTest, APieceMadeOffScreenIsCountedWithoutABodyAndTakesOneInThePileWhenTheLineIsBack) {
    OffScreen(true);
    const int spawned = shredder->SpawnedCount();
    EXPECT_EQ(Spawn(), nullptr);
    EXPECT_EQ(shredder->SpawnedCount(), spawned + 1);
    EXPECT_EQ(PiecesOnTheBelt(), 0);
    EXPECT_EQ(line->Transit().Count(), 1);

    Seconds(line->conveyor->transitSeconds - 0.1f);
    EXPECT_EQ(container->PiecesCount(), 0);
    Seconds(0.2f);
    ASSERT_EQ(container->PiecesCount(), 1);
    EXPECT_EQ(container->RestingPiecesCount(), 1);
    EXPECT_FALSE(container->pile.pieces[0].body);
    EXPECT_EQ(line->Transit().Count(), 0);
    EXPECT_EQ(Counters(container).piecesText->GetText(), "1 / 100");

    OffScreen(false);
    Rigidbody* body = container->pile.pieces[0].body.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->Enabled()); // at rest where it lies
    const glm::vec3 at = container->transform().InverseTransformPoint(body->transform().Position());
    const Bounds& pile = container->pile.pileBox;
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(at, pile.Min())) &&
                glm::all(glm::lessThanEqual(at, pile.Max())))
        << at.x << ", " << at.y << ", " << at.z;
}

// Pieces laid on the grid give up their bodies off screen; one that fell in by itself keeps its own.
TEST_F(OffScreenLineTest, GoingOffScreenDropsTheBodiesOfTheGridLaidPiecesOnly) {
    ASSERT_TRUE(container->AddPiece(DropPiece(BeltStart())));
    Seconds(1);
    OffScreen(true);
    for (int i = 0; i < 3; ++i)
        Spawn();
    Seconds(2);
    OffScreen(false);
    ASSERT_EQ(container->PiecesCount(), 4);
    OffScreen(true);
    Frames(1); // destroyed at the end of the frame
    EXPECT_TRUE(container->pile.pieces[0].body);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(container->pile.pieces[i].body) << i;
    EXPECT_EQ(container->PiecesCount(), 4);
}

TEST_F(OffScreenLineTest, AFullContainerOffScreenPaysTheVaultACoinForEachArrivingPiece) {
    FillWith(3);
    container->maxPiecesCount = 3;
    OffScreen(true);
    const int coins = MoneyVault::Instance->CurrentAmount;
    Spawn();
    Spawn();
    Seconds(2);
    EXPECT_EQ(container->PiecesCount(), 3);
    EXPECT_EQ(MoneyVault::Instance->CurrentAmount, coins + 2);
}

TEST_F(OffScreenLineTest, BackOnScreenThePiecesOnTheirWayLieOnTheBeltAndReachTheContainerAsBodies) {
    OffScreen(true);
    for (int i = 0; i < 3; ++i)
        Spawn();
    Seconds(0.3f);
    OffScreen(false);
    EXPECT_EQ(line->Transit().Count(), 0);
    EXPECT_EQ(PiecesOnTheBelt(), 3);
    EXPECT_NE(Spawn(), nullptr); // and new pieces are bodies again
    Seconds(5);
    EXPECT_EQ(container->PiecesCount(), 4);
    EXPECT_EQ(PiecesOnTheBelt(), 0);
}

// Off screen a bake leaves holes that nothing falls into; back on screen the resting pile closes up
// on its grid at once, with no bodies woken.
TEST_F(OffScreenLineTest, ABakeOffScreenWakesNothingAndThePileIsLaidOutAgainWhenTheLineIsBack) {
    OffScreen(true);
    for (int i = 0; i < 30; ++i)
        Spawn();
    Seconds(4);
    ASSERT_EQ(container->RestingPiecesCount(), 30);
    OffScreen(false);
    const glm::vec3 firstSlot = container->pile.pieces[0].body->transform().Position();
    OffScreen(true);
    container->StartBaking(container->transform().Position(), container->transform().Position(), nullptr);
    const int left = container->PiecesCount();
    ASSERT_LT(left, 30);
    EXPECT_EQ(container->RestingPiecesCount(), left);
    OffScreen(false);
    EXPECT_EQ(container->RestingPiecesCount(), left);
    EXPECT_LT(glm::length(container->pile.pieces[0].body->transform().Position() - firstSlot), 0.01f);
    for (size_t i = 1; i < container->pile.pieces.size(); ++i) // one piece per slot
        EXPECT_GT(glm::length(container->pile.pieces[i].body->transform().Position() -
                              container->pile.pieces[i - 1].body->transform().Position()),
                  0.05f);
}

// The belt itself: arrivals after the transit time and no closer together than the rate allows, a
// full belt spilling, and what is on its way unloaded with how far it had come.
// A full container holds hundreds of pieces: start-up makes bodies only for the line in view.
// Nobody sees the tubes of a line out of view: their ropes take one substep a step until it is back.
TEST_F(OffScreenLineTest, TheTubesOfALineOffScreenAreCoarseRopesUntilItIsBack) {
    const auto coarse = [&] {
        int n = 0;
        for (TubeExtruder* e : line->tubesMachine()->tubeExtruders) {
            Rope* rope = e->currentTube->rope;
            n += rope->Coarse() && (!rope->Actor() || rope->Actor()->Coarse());
        }
        return n;
    };
    const int tubes = static_cast<int>(line->tubesMachine()->tubeExtruders.size());
    ASSERT_GT(tubes, 0);
    EXPECT_EQ(coarse(), 0);
    OffScreen(true);
    EXPECT_EQ(coarse(), tubes);
    OffScreen(false);
    EXPECT_EQ(coarse(), 0);
}

TEST_F(ContainerTest, ASavedPileComesBackAsEntriesAndTheLineInViewLaysItOutWithBodies) {
    SaveStore::Save("CR_0_1_PiecesCount", int32_t{20});
    BuildRunning();
    ASSERT_EQ(container->PiecesCount(), 20);
    for (const Container::Piece& p : container->pile.pieces)
        EXPECT_FALSE(p.body) << "a body before the line was seen";
    Frames(1);
    ASSERT_TRUE(line->IsOnScreen());
    EXPECT_EQ(container->RestingPiecesCount(), 20);
    for (const Container::Piece& p : container->pile.pieces)
        EXPECT_TRUE(p.body && !p.body->Enabled()) << "laid at rest in the pile";
}

TEST(BeltTransit, ArrivesAfterItsTimeSpacedByItsRateAndSpillsWhenFull) {
    BeltTransit belt;
    belt.Configure(1.f, 3, 4.f); // 1 s, 3 at once, 4 a second
    const Template piece;
    EXPECT_TRUE(belt.Carry(piece, 0));
    EXPECT_TRUE(belt.Carry(piece, 0));
    EXPECT_TRUE(belt.Carry(piece, 0.1));
    EXPECT_FALSE(belt.Carry(piece, 0.1));
    EXPECT_EQ(belt.Spilled(), 1);
    struct Case {
        double now;
        int arrived;
    };
    int arrived = 0;
    for (const Case c :
         {Case{0.99, 0}, Case{1.0, 1}, Case{1.2, 1}, Case{1.25, 2}, Case{1.49, 2}, Case{1.5, 3}}) {
        belt.Deliver(c.now, [&](const Template&) { ++arrived; });
        EXPECT_EQ(arrived, c.arrived) << "at " << c.now;
    }
    belt.Carry(piece, 2.0);
    belt.Carry(piece, 2.0); // due at 3.25 behind the first
    std::vector<float> along;
    belt.Unload(2.5, [&](const Template&, float done) { along.push_back(done); });
    EXPECT_EQ(along, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(belt.Count(), 0);
}

} // namespace
