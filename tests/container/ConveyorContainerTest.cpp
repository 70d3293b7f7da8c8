// Pieces on the belt, the intake, overflow into the money vault, and resting pieces.
#include "ContainerFixture.h"

#include "platform/render/Material.h"
#include "platform/ui/Text.h"

namespace {

using containertest::ContainerTest;

TEST_F(ContainerTest, PieceOnARunningBeltEndsInTheContainerAndOnAStoppedOneStaysPut) {
    BuildRunning();
    Ref<Rigidbody> moving = DropPiece(BeltStart());
    Seconds(5);
    ASSERT_TRUE(moving);
    EXPECT_EQ(container->PiecesCount(), 1);
    EXPECT_EQ(moving->transform().Parent(), &container->transform());
    EXPECT_EQ(Counters(container).piecesText->GetText(), "1 / 100");

    line->conveyor->Deactivate();
    const float offset = line->conveyor->offset;
    Rigidbody* still = DropPiece(BeltStart());
    Seconds(1);
    const glm::vec3 settled = still->Position();
    Seconds(3);
    EXPECT_LT(glm::length(still->Position() - settled), 0.01f);
    EXPECT_EQ(container->PiecesCount(), 1);
    EXPECT_EQ(line->conveyor->offset, offset); // a stopped belt does not scroll either

    // The scroll carries on from where it stopped, on the belt's own copy of its second material.
    line->conveyor->Activate();
    Frames(1);
    EXPECT_GT(line->conveyor->offset, offset);
    EXPECT_LT(line->conveyor->offset, offset + 0.1f);
    MeshRenderer* belt = line->conveyor->renderer;
    ASSERT_TRUE(belt->HasMaterialInstance(1));
    EXPECT_EQ(belt->material(1)->GetTextureOffset("_MainTex"), glm::vec2(0, line->conveyor->offset));
}

TEST_F(ContainerTest, FullContainerDestroysAnArrivingPieceAndDropsOneCoinIntoTheVault) {
    BuildRunning();
    FillWith(3);
    container->maxPiecesCount = 3;
    const int coins = MoneyVault::Instance->CurrentAmount;
    Ref<Rigidbody> piece = DropPiece(BeltStart());
    Seconds(5);
    EXPECT_FALSE(piece);
    EXPECT_EQ(container->PiecesCount(), 3);
    EXPECT_EQ(MoneyVault::Instance->CurrentAmount, coins + 1);
}

// A stream of pieces off the belt: every one is counted or paid for, none escapes the bin or comes
// back through the intake, and the pile comes to rest.
TEST_F(ContainerTest, AStreamOfPiecesFillsTheContainerThenOverflowsIntoTheVaultAndThePileRests) {
    BuildRunning();
    container->autoBaker->Hide();
    const int max = container->maxPiecesCount, extra = 20;
    for (int i = 0; i < max + extra; ++i) {
        glm::vec3 p = BeltStart();
        p.z += 0.3f * static_cast<float>(i % 3 - 1);
        DropPiece(p);
        Frames(6);
    }
    Seconds(10);
    EXPECT_EQ(container->PiecesCount(), max);
    EXPECT_EQ(MoneyVault::Instance->CurrentAmount, extra);
    EXPECT_EQ(container->RestingPiecesCount(), max); // every entry alive and at rest
    // Inside the bin (local x, z within ±1; on the floor, below the walls), or still on the belt's end.
    for (const Container::Piece& p : container->pile.pieces) {
        const glm::vec3 at = container->transform().InverseTransformPoint(p.body->transform().Position());
        EXPECT_TRUE(at.x > -1.25f && at.x < 1.f && std::abs(at.z) < 1.f && at.y > 0.f && at.y < 0.5f)
            << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST_F(ContainerTest, PiecesAtRestLeaveTheSimulationAndABakeLetsThoseAboveFallAgain) {
    BuildRunning();
    FillWith(30);
    Seconds(3);
    EXPECT_EQ(container->RestingPiecesCount(), 30);
    for (const Container::Piece& p : container->pile.pieces)
        EXPECT_FALSE(p.body->Enabled()); // a static collider where it lies
    // One on top of the oldest piece: baking takes that one and the piece above must fall.
    const glm::vec3 under = container->pile.pieces.front().body->Position();
    Rigidbody* above = DropPiece(under + glm::vec3(0, 0.12f, 0));
    ASSERT_TRUE(container->AddPiece(above));
    Seconds(2);
    ASSERT_TRUE(container->pile.pieces.back().resting);
    container->StartBaking(container->transform().Position(), container->transform().Position(), nullptr);
    EXPECT_FALSE(container->pile.pieces.back().resting);
    Seconds(2);
    EXPECT_LT(above->Position().y, under.y + 0.06f);
    EXPECT_EQ(container->RestingPiecesCount(), container->PiecesCount());
}

// Pieces fast off a crowded belt fly over the thin intake into the bin: the bin catches each one that
// lands there, counts it (or pays for it when full) and puts it to rest like the rest.
TEST_F(ContainerTest, APieceLandingInTheBinPastTheIntakeIsCountedAndRestsOrIsPaidForWhenFull) {
    BuildRunning();
    container->autoBaker->Hide();
    const auto inBin = [&](float x, float z) { return container->transform().TransformPoint({x, 0.6f, z}); };
    Ref<Rigidbody> first = DropPiece(inBin(0.8f, 0.5f));
    Ref<Rigidbody> second = DropPiece(inBin(-0.3f, -0.7f));
    Seconds(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(container->PiecesCount(), 2);
    EXPECT_EQ(container->RestingPiecesCount(), 2);
    EXPECT_FALSE(first->Enabled());
    EXPECT_EQ(first->transform().Parent(), &container->transform());

    container->maxPiecesCount = 2;
    const int coins = MoneyVault::Instance->CurrentAmount;
    Ref<Rigidbody> extra = DropPiece(inBin(0.5f, -0.5f));
    Seconds(2);
    EXPECT_FALSE(extra);
    EXPECT_EQ(container->PiecesCount(), 2);
    EXPECT_EQ(MoneyVault::Instance->CurrentAmount, coins + 1);
}

// A bake wakes the pieces above the taken ones inside the bin: they stay held, none is paid for twice.
TEST_F(ContainerTest, PiecesWokenInsideTheBinStayHeld) {
    BuildRunning();
    container->autoBaker->Hide();
    FillWith(30);
    Seconds(1);
    const glm::vec3 under = container->pile.pieces.front().body->Position();
    ASSERT_TRUE(container->AddPiece(DropPiece(under + glm::vec3(0, 0.12f, 0))));
    Seconds(1);
    const int coins = MoneyVault::Instance->CurrentAmount;
    container->StartBaking(container->transform().Position(), container->transform().Position(), nullptr);
    Seconds(2);
    EXPECT_EQ(container->PiecesCount(), 21);
    EXPECT_EQ(MoneyVault::Instance->CurrentAmount, coins);
    for (const Container::Piece& p : container->pile.pieces)
        EXPECT_TRUE(p.body);
    EXPECT_EQ(container->RestingPiecesCount(), 21);
}

} // namespace
