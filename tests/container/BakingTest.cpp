// Baking pieces into sellables: by a call, refused, restored from a save, and by the auto baker.
#include "ContainerFixture.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "station/BackpackItem.h"

#include <glm/geometric.hpp>

namespace {

using containertest::ContainerTest;

// The bake takes ten pieces from the front of the pile, and the test follows both ends of it: what
// changes inside the StartBaking call itself, then what the following frames animate.
TEST_F(ContainerTest, ABakeTakesTheOldestPiecesAndItsJellyFliesIntoTheBackpack) {
    struct Case {
        int held, left;
    };
    // Ten held is the exact price and leaves an empty pile; with twelve, the two last added must
    // remain. Each pass builds a new scene, so no count carries over.
    for (const Case c : {Case{10, 0}, Case{12, 2}}) {
        SCOPED_TRACE(c.held);
        BuildRunning();
        FillWith(c.held);
        // Pieces from index 10 on should survive. With 12 held these are indices 10 and 11,
        // expected at 0 and 1 after the bake, in the same order.
        std::vector<Rigidbody*> youngest;
        for (int i = 10; i < c.held; ++i)
            youngest.push_back(container->pile.pieces[static_cast<size_t>(i)].body.Get());
        // Held by Ref, not by raw pointer, because the piece is destroyed during the test and the
        // handle must then read as empty.
        Ref<GameObject> oldest = container->pile.pieces.front().body->gameObject();
        int baked = 0, started = 0;
        // The events are static and the handlers capture this pass's locals by reference, so the
        // connections must end with the pass.
        ScopedConnection b = Container::OnBaked.Subscribe([&] { ++baked; });
        ScopedConnection s = Container::OnBakeStarted.Subscribe([&] { ++started; });
        Sellable* done = nullptr;
        const glm::vec3 merge = container->transform().Position() + glm::vec3(0, 1, 0);
        container->StartBaking(merge, merge, [&](Sellable* sellable) { done = sellable; });

        // No frame has run since the call: counts, events and counter texts have to be right
        // before anything moves.
        EXPECT_EQ(container->PiecesCount(), c.left);
        for (int i = 0; i < c.left; ++i)
            EXPECT_EQ(container->pile.pieces[static_cast<size_t>(i)].body.Get(),
                      youngest[static_cast<size_t>(i)]);
        EXPECT_EQ(baked, 1); // raised as the bake starts
        EXPECT_EQ(started, 1);
        ASSERT_EQ(container->SellablesCount(), 1);
        EXPECT_FALSE(container->sellables[0]->gameObject()->ActiveSelf()); // hidden while the pieces glide
        EXPECT_EQ(Counters(container).piecesText->GetText(), std::to_string(c.left) + " / 100");
        EXPECT_EQ(Counters(container).sellablesText->GetText(), "1 / 24");

        Frames(10);
        ASSERT_TRUE(oldest);
        EXPECT_LT(glm::length(oldest->transform().Position() - merge), 0.8f); // on its way to the merge point
        Seconds(1);
        EXPECT_FALSE(oldest);
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->gameObject()->ActiveSelf());
        EXPECT_EQ(container->backpack->CurrentItemsCount(), 1);
        // The slot is local to the holder and the jelly's position is in world space, so the slot
        // is converted before they are compared.
        const glm::vec3 slot =
            container->backpack->holder->TransformPoint(container->backpack->GetItemLocalPosition(0));
        EXPECT_LT(glm::length(done->transform().Position() - slot), 1e-3f);

        // A worker takes it: the counter follows.
        EXPECT_EQ(container->TryGetSellable(), done);
        EXPECT_EQ(container->SellablesCount(), 0);
        EXPECT_EQ(Counters(container).sellablesText->GetText(), "0 / 24");
        EXPECT_EQ(container->TryGetSellable(), nullptr);
    }
}

TEST_F(ContainerTest, RefusedBakesFlashTheirCounterRedAndCallBackWithNone) {
    struct Case {
        const char* why;
        bool fullBackpack;
    };
    // Nine pieces are one short of a bake. The second case holds the full ten, so that only the
    // lack of backpack room can refuse it.
    for (const Case c : {Case{"too few pieces", false}, Case{"full backpack", true}}) {
        SCOPED_TRACE(c.why);
        BuildRunning();
        FillWith(c.fullBackpack ? 10 : 9);
        if (c.fullBackpack)
            for (int i = 0; i < container->backpack->MaxItemsCount(); ++i)
                container->AddSellable(container->CreateSellable(container->transform().Position()), 0);
        ASSERT_EQ(container->CanBake(), false);
        Text* flashed = c.fullBackpack ? Counters(container).sellablesText : Counters(container).piecesText;
        Text* other = c.fullBackpack ? Counters(container).piecesText : Counters(container).sellablesText;
        int started = 0, calls = 0;
        ScopedConnection s = Container::OnBakeStarted.Subscribe([&] { ++started; });
        // A non-null marker that is never dereferenced: only a callback that really passes null
        // can turn it into nullptr.
        Sellable* got = reinterpret_cast<Sellable*>(1);
        container->StartBaking(glm::vec3(0), glm::vec3(0), [&](Sellable* sellable) {
            got = sellable;
            ++calls;
        });
        // A refusal calls back within StartBaking, before any frame runs, and exactly once.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(started, 0);
        // Nine frames are 0.15 s at 60 a second. White gives a red minus green of 0, so a result
        // above 0.9 needs nearly pure red.
        Frames(9);
        EXPECT_GT(flashed->color.r - flashed->color.g, 0.9f); // red at the flash's peak
        EXPECT_EQ(other->color, glm::vec4(1));
        Seconds(0.5f);
        EXPECT_EQ(flashed->color, glm::vec4(1));
    }
}

TEST_F(ContainerTest, LoadingThreePiecesAndTwoSellablesRestoresTheCountersAndTheStackAtOnce) {
    // The counts must be in the store before the line is bought, since the purchase is what reads
    // them.
    SaveStore::Save("CR_0_1_PiecesCount", int32_t{3});
    SaveStore::Save("CR_0_1_SellablesCount", int32_t{2});
    Build();
    int baked = 0;
    // Connected ahead of the purchase because the load raises OnBaked during it, once for each of
    // the two restored sellables.
    ScopedConnection b = Container::OnBaked.Subscribe([&] { ++baked; });
    ASSERT_TRUE(Line(0)->TryToBuy()); // loads the line's stations
    Container* c = Line(0)->container();
    EXPECT_EQ(c->PiecesCount(), 3);
    EXPECT_EQ(Counters(c).piecesText->GetText(), "3 / 100");
    EXPECT_EQ(Counters(c).sellablesText->GetText(), "2 / 24");
    EXPECT_EQ(baked, 2);
    ASSERT_EQ(c->backpack->CurrentItemsCount(), 2);
    // No frame runs between the purchase and this loop, so the items must be placed straight into
    // their slots, not flown there.
    for (int i = 0; i < 2; ++i) {
        const BackpackItem* item = c->backpack->PeekItem(i);
        const glm::vec3 slot = c->backpack->holder->TransformPoint(c->backpack->GetItemLocalPosition(i));
        EXPECT_LT(glm::length(item->Position() - slot), 1e-4f) << "slot " << i;
    }
    // Saved again as loaded.
    c->Save();
    EXPECT_EQ(SaveStore::Load("CR_0_1_PiecesCount", int32_t{0}), 3);
    EXPECT_EQ(SaveStore::Load("CR_0_1_SellablesCount", int32_t{0}), 2);
}

// A full save's pieces are laid out at rest: switched on again they stay where they lie, so the load
// costs no settling (each of those steps took many frames' budget with 300 pieces per line).
TEST_F(ContainerTest, LoadedPiecesLieAtRestOnTheFloorOrTheLayerBelow) {
    SaveStore::Save("CR_0_1", int32_t{3}); // the last upgrade: 300 pieces, two layers of the pile box
    SaveStore::Save("CR_0_1_PiecesCount", int32_t{300});
    Build([](leveltest::Json& j) { // nothing bakes the pile away
        for (leveltest::Json& u : j["lines"][0]["container"]["upgrades"])
            u["enableAutoBaker"] = false;
    });
    ASSERT_TRUE(Line(0)->TryToBuy());
    // A piece arriving from the machine would change the count or push the pile while it is being
    // measured.
    Line(0)->tubesMachine()->Deactivate();
    Frames(1); // the line in view lays its pile out
    Container* c = Line(0)->container();
    ASSERT_EQ(c->PiecesCount(), 300);
    EXPECT_EQ(c->RestingPiecesCount(), 300);
    std::vector<glm::vec3> laid;
    for (const Container::Piece& p : c->pile.pieces) {
        laid.push_back(p.body->transform().Position());
        // A resting piece has its body switched off. Enabling puts it back into the simulation,
        // and waking it keeps a badly placed piece from sleeping in mid-air unnoticed.
        p.body->SetEnabled(true);
        p.body->WakeUp();
    }
    Frames(60);
    float moved = 0;
    // Start and end positions are paired by index, which holds because nothing joins or leaves the
    // pile in between. The largest shift decides, so one bad piece among 300 is enough to fail.
    for (size_t i = 0; i < laid.size(); ++i)
        moved = std::max(moved, glm::length(c->pile.pieces[i].body->transform().Position() - laid[i]));
    EXPECT_LT(moved, 0.02f) << "a loaded piece fell or was pushed";
}

TEST_F(ContainerTest, AutoBakerWaitsForPiecesThenSucksPulsesAndPushesTheJellyOut) {
    BuildRunning();
    AutoBaker* baker = container->autoBaker;
    ASSERT_NE(baker, nullptr);
    FillWith(9);
    // A short delay fits about four attempts into the 1.2 s wait, all with nine pieces, one too
    // few.
    baker->SetDelay(0.25f);
    baker->Show();
    Seconds(1.2f); // several retries with too few pieces
    EXPECT_EQ(container->SellablesCount(), 0);
    EXPECT_FALSE(baker->suckPs->IsPlaying());
    EXPECT_FALSE(baker->exitPs->IsPlaying());

    // The tenth piece completes the price. FillWith counts from zero again, so it is put where the
    // first of the nine was laid; only the count matters here.
    FillWith(1);
    float peak = 0;
    bool sucked = false, exited = false;
    // The pulse and both particle effects are brief, so every frame of the second is sampled and
    // the peak and flags are kept.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, baker->transform().LocalScale().x);
        sucked = sucked || baker->suckPs->IsPlaying();
        exited = exited || baker->exitPs->IsPlaying();
    }
    EXPECT_TRUE(sucked);
    EXPECT_TRUE(exited);
    EXPECT_NEAR(peak, AutoBaker::PulseScale, 1e-4f);
    EXPECT_EQ(baker->transform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(container->SellablesCount(), 1);
    EXPECT_EQ(container->PiecesCount(), 0);

    // Hidden, it stops; deactivated with its line, it does not start again when shown.
    baker->Hide();
    // Enough for another bake, and one second spans several delays, so an unchanged count shows
    // that the baker is idle.
    FillWith(10);
    Seconds(1);
    EXPECT_EQ(container->PiecesCount(), 10);
    container->Deactivate();
    baker->Show();
    Seconds(1);
    EXPECT_EQ(container->PiecesCount(), 10);
}

} // namespace
