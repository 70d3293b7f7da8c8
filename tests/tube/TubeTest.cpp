#include "TubesFixture.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tube/MovingProps.h"

#include <vector>

namespace {

constexpr int kPieceLayer = 11;

struct ShreddingFixture : TubesFixture {
    ShreddingFixture() {
        // Pieces fall through everything here, and the ropes do not lie on them.
        RopeWorldSettings settings;
        settings.colliderLayers = ~Layers::MaskOf(kPieceLayer);
        ropes.Configure(settings);
        Physics::IgnoreLayerCollision(kPieceLayer, 0);
    }
    Tube* tube = MakeTube({0, 1.5f, 0}, 21, 2); // 1.0 long, down to y = 0.5
    TubeExtruder* extruder = MakeExtruder(*tube, 0.5f, 1.0f);
    Shredder* shredder = [this] {
        Shredder* s = MakeShredder({0, -0.5f, 0}, {1, 0.1f, 0.4f});
        s->transform().SetPosition({0, -0.5f, 0.3f}); // deeper than its eating box: pieces take this z
        s->transform().Find("Destroyer")->SetPosition({0, -0.5f, 0});
        tube->piecesPrefabs = {Template{"Piece", [](GameObject& root) {
                                            root.SetLayer(kPieceLayer);
                                            root.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.05f));
                                            root.AddComponent<Rigidbody>();
                                        }}};
        return s;
    }();
    std::vector<glm::vec3> pieces;
    ScopedConnection spawned = shredder->OnSpawned.Subscribe([this](Rigidbody* body) {
        ASSERT_NE(body, nullptr);
        pieces.push_back(body->transform().Position());
    });
};

TEST_F(ShreddingFixture, TornRopeIsEatenParticleByParticleIntoPiecesAndTheTubeGrowsBack) {
    Frames(10);
    EXPECT_NEAR(tube->RestLength(), 1.0f, 1e-4f); // at its maximum: no growth
    RopeActor& rope = *tube->rope->Actor();

    rope.TearAt(10); // ten elements, eleven particles fall
    rope.RebuildConstraints();
    // A sideways nudge, as the gears give in the game: a rope falling plumb would end standing on
    // its free end.
    for (size_t i = 10; i < rope.Elements().size(); ++i)
        ropes.Simulation().ParticleVelocities()[size_t(rope.Elements()[i].particleB)].x =
            0.02f * float(i - 9);
    Frames(120);

    EXPECT_EQ(pieces.size(), 10u); // every torn particle but the free end, which makes no piece
    for (const glm::vec3& p : pieces)
        EXPECT_FLOAT_EQ(p.z, 0.3f);
    // ...and leaves with the last element it belonged to, instead of lying there for good: only the
    // hanging tube's particles are left.
    EXPECT_EQ(ropes.Simulation().ActiveParticleCount(), int(rope.Elements().size()) + 1);
    // The hanging part was never touched and has grown back to the maximum.
    EXPECT_EQ(tube->CalculatedLength(), tube->RestLength() - rope.Elements().back().restLength);
    EXPECT_NEAR(tube->RestLength(), 1.0f, 0.02f);
    EXPECT_GT(rope.Elements().size(), 15u);
}

TEST_F(ShreddingFixture, EatingBridgesOnlyAJoinedPreviousElement) {
    RopeActor& rope = *tube->rope->Actor();
    rope.TearAt(5);
    const auto& e = rope.Elements();
    const int afterTear = e[5].particleA, middle = e[7].particleA;
    ASSERT_TRUE(tube->RemoveParticleFromElement(tube->GetRopeElement(middle), middle));
    EXPECT_EQ(e[6].particleB, e[7].particleA); // joined around the eaten particle
    ASSERT_TRUE(tube->RemoveParticleFromElement(tube->GetRopeElement(afterTear), afterTear));
    EXPECT_NE(e[4].particleB, e[5].particleA); // the torn neighbour stays torn
    EXPECT_FALSE(tube->RemoveParticleFromElement({-1, {}}, 0));
}

TEST_F(TubesFixture, TubesReadWhatTheyTouchAfreshEveryStep) {
    // Two tubes lie with their last few particles on one box: every tube hears both ropes' contacts
    Tube* left = MakeTube({-0.1f, 1.5f, 0}, 21);
    Tube* right = MakeTube({0.1f, 1.5f, 0}, 21);
    BoxCollider* box = Box("Box", {0, 0.5f, 0}, {1, 0.2f, 0.4f}); // top at y = 0.6, above their ends
    Frames(20);
    const int before = ropes.Simulation().ActiveParticleCount();
    ASSERT_GT(TouchesOf(box->Index()), 0);
    box->gameObject()->SetTag("Saw"); // the same contacts now eat
    Frames(5);
    const auto eaten = [](const Tube* t) {
        int alive = 0;
        for (int i = 0; i < t->rope->Actor()->ParticleSlotCount(); ++i)
            alive += t->rope->Actor()->SimulationIndex(i) >= 0;
        return 21 - alive;
    };
    const int eatenLeft = eaten(left), eatenRight = eaten(right);
    EXPECT_GT(eatenLeft, 0);
    EXPECT_GT(eatenRight, 0);
    EXPECT_EQ(ropes.Simulation().ActiveParticleCount(), before - eatenLeft - eatenRight);
}

struct LengthCase {
    const char* name;
    int particles;
    std::vector<int> tears;
    float length;
};

TEST_F(TubesFixture, CalculatedLengthCountsTheFirstJoinedRunWithoutItsLastElement) {
    const LengthCase cases[] = {
        {"one element", 2, {}, 0.f},
        {"five joined elements", 6, {}, 0.2f},
        {"torn before element 2", 6, {2}, 0.05f},
        {"torn before element 1", 6, {1}, 0.f},
        {"torn twice", 8, {5, 3}, 0.1f},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tube* tube = MakeTube({0, 1, 0}, c.particles);
        Frame();
        for (int t : c.tears)
            tube->rope->Actor()->TearAt(t);
        EXPECT_NEAR(tube->CalculatedLength(), c.length, 1e-5f);
        scene.Destroy(tube->transform().Parent()->gameObject());
        Frame();
    }
}

struct ColorCase {
    const char* name;
    float attachedShare; // CalculatedLength / maxLength
    float towardsRed;    // where the glow settles between its own colour and red
};

TEST_F(TubesFixture, NozzleGlowSettlesFromItsOwnColourBelowThreeQuartersToRedAtFull) {
    const ColorCase cases[] = {
        {"half full", 0.5f, 0.f}, {"three quarters", 0.75f, 0.f}, {"seven eighths", 0.875f, 0.5f},
        {"full", 1.0f, 1.f},      {"over full", 1.2f, 1.f},
    };
    auto glow = std::make_shared<Material>("Nozzle");
    glow->emissionColor = {0, 0, 0.8f, 0.5f}; // blue: red of the same value is (0.8, 0, 0, 1)
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tube* tube = MakeTube({0, 1, 0}, 21); // CalculatedLength 0.95
        auto* nozzle = tube->transform().Parent()->gameObject()->AddComponent<MeshRenderer>();
        nozzle->SetSharedMaterial(glow);
        TubeExtruder* e = MakeExtruder(*tube, 0.f, 0.95f / c.attachedShare);
        e->meshRenderer = nozzle;
        Frame();
        EXPECT_EQ(e->maxColor, glm::vec4(0.8f, 0, 0, 1));
        const glm::vec4 target = e->initialColor + (e->maxColor - e->initialColor) * c.towardsRed;
        // A fifth of the way each frame.
        const glm::vec4 first = glow->emissionColor + (target - glow->emissionColor) * 0.2f;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(nozzle->material()->emissionColor[i], first[i], 1e-4f);
        Frames(60);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(nozzle->material()->emissionColor[i], target[i], 1e-4f);
        EXPECT_EQ(glow->emissionColor, glm::vec4(0, 0, 0.8f, 0.5f)); // the shared one is untouched
        scene.Destroy(tube->transform().Parent()->gameObject());
        Frame();
    }
}

// A piece that falls off the belt is gone once it is far below the shredder; the rest stay.
TEST_F(TubesFixture, PiecesFallenFarBelowTheShredderAreDestroyed) {
    Shredder* shredder = MakeShredder({0, 1, 0}, glm::vec3(0.2f));
    const Template piece{"Piece", [](GameObject& root) {
                             root.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.05f));
                             root.AddComponent<Rigidbody>()->SetMass(0.05f);
                             root.AddComponent<IPiece>();
                         }};
    Rigidbody* kept = shredder->SpawnPiece(piece, {0, 1, 0});
    Rigidbody* fallen = shredder->SpawnPiece(piece, {0, 1, 0});
    kept->SetIsKinematic(true); // lying on the belt
    fallen->transform().SetPosition({0, 1 - Shredder::FallLimit - 0.5f, 0});
    fallen->SetIsKinematic(true);
    Ref<GameObject> keptRef(kept->gameObject()), fallenRef(fallen->gameObject());
    Frames(Shredder::FallCheckFrames + 1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(fallenRef);
    EXPECT_EQ(shredder->SpawnedCount(), 2);
}

} // namespace
