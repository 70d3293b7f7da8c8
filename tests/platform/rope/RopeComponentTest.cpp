#include <glm/gtc/constants.hpp>

#include "RopeSceneFixture.h"

namespace {

struct RopeComponentFixture : RopeSceneFixture {};

TEST_F(RopeComponentFixture, PinnedEndFollowsItsMovingTarget) {
    GameObject* nozzle = Object("Nozzle", {0, 1, 0});
    Rope* rope = MakeRope("Tube", {0, 1, 0}, {0, 0, 0}, 11);
    rope->PinTo(0, nozzle->transform());
    GameObject* hook = Object("Hook", {0, 1, 1});
    Rope* other = MakeRope("Other", {0.1f, 1, 1}, {0.1f, 0, 1}, 11);
    other->PinTo(0, hook->transform(), {0.1f, 0, 0});
    Steps(1);

    // Slide both targets one unit to the right over a second, turning the hook a quarter turn
    for (int i = 1; i <= 50; ++i) {
        const float t = float(i) / 50.0f;
        nozzle->transform().SetPosition({t, 1, 0});
        hook->transform().SetPosition({t, 1, 1});
        hook->transform().SetRotation(glm::angleAxis(t * glm::half_pi<float>(), glm::vec3(0, 0, 1)));
        Steps(1);
        ASSERT_NEAR(glm::distance(ParticleOf(*rope, 0), nozzle->transform().Position()), 0.0f, 1e-5f) << i;
    }
    EXPECT_NEAR(glm::distance(ParticleOf(*other, 0), glm::vec3(1.0f, 1.1f, 1.0f)), 0.0f, 1e-5f);

    Steps(500); // the rest of the rope swings in under its new pin
    EXPECT_NEAR(ParticleOf(*rope, 10).x, 1.0f, 0.05f);
    EXPECT_NEAR(ParticleOf(*rope, 10).y, 0.0f, 0.05f);
}

struct Removal {
    const char* name;
    void (*apply)(Rope& rope);
};

TEST_F(RopeComponentFixture, RopeThatGoesAwayTakesItsParticlesOut) {
    const Removal cases[] = {
        {"object destroyed", [](Rope& r) { r.scene().Destroy(r.gameObject()); }},
        {"component destroyed", [](Rope& r) { r.scene().Destroy(&r); }},
        {"object deactivated", [](Rope& r) { r.gameObject()->SetActive(false); }},
        {"component disabled", [](Rope& r) { r.SetEnabled(false); }},
    };
    Rope* stays = MakeRope("Stays", {0, 0, 0}, {1, 0, 0}, 7);
    for (const Removal& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Rope> goes = MakeRope("Goes", {0, 1, 0}, {1, 1, 0}, 20);
        Steps(2);
        ASSERT_EQ(ropes.Simulation().ActiveParticleCount(), 27);

        c.apply(*goes);
        scene.EndFrame();
        Steps(2);
        EXPECT_EQ(ropes.Simulation().ActiveParticleCount(), 7);
        EXPECT_EQ(ropes.Simulation().ParticleOwner(stays->Actor()->SimulationIndex(0)).actor, stays->Actor());
        if (goes) {
            EXPECT_EQ(goes->Actor(), nullptr);
            scene.Destroy(goes->gameObject());
            scene.EndFrame();
        }
    }
}

TEST_F(RopeComponentFixture, ReenabledRopeIsBuiltAgainFromItsShapeWithItsPins) {
    GameObject* nozzle = Object("Nozzle", {0, 1, 0});
    Rope* rope = MakeRope("Tube", {0, 1, 0}, {0, 0, 0}, 11);
    rope->PinTo(0, nozzle->transform());
    int tears = 0;
    auto c = rope->Torn.Subscribe([&](RopeActor&, const RopeTear&) { ++tears; });
    Steps(5);
    rope->Actor()->TearAt(3);

    rope->gameObject()->SetActive(false);
    nozzle->transform().SetPosition({2, 1, 0});
    rope->gameObject()->SetActive(true);
    Steps(1);
    ASSERT_NE(rope->Actor(), nullptr);
    EXPECT_EQ(rope->Actor()->Elements().size(), 10u);
    EXPECT_EQ(ropes.Simulation().ActiveParticleCount(), 11);
    EXPECT_TRUE(rope->Actor()->IsPinned(0));
    EXPECT_NEAR(glm::distance(ParticleOf(*rope, 0), glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    rope->Actor()->TearAt(3); // the new actor's tears still reach the component's subscribers
    EXPECT_EQ(tears, 2);
}

TEST_F(RopeComponentFixture, TornRopeFallsApartUnderGravity) {
    GameObject* left = Object("Left", {-0.5f, 1, 0});
    GameObject* right = Object("Right", {0.5f, 1, 0});
    Rope* rope = MakeRope("Tube", {-0.5f, 1, 0}, {0.5f, 1, 0}, 21); // 1 long between posts 1 apart
    rope->PinTo(0, left->transform());
    rope->PinTo(20, right->transform());
    int tears = 0;
    auto c = rope->Torn.Subscribe([&](RopeActor&, const RopeTear&) { ++tears; });
    Steps(50);
    const RopeElement middle = rope->Actor()->Elements()[10];
    const glm::vec3 a = ParticleOf(*rope, rope->Actor()->IndexInRope(middle.particleA));
    ASSERT_GT(a.y, 0.9f); // taut: it hardly sags

    ASSERT_TRUE(rope->Actor()->TearAt(10));
    rope->Actor()->RebuildConstraints();
    Steps(50);

    EXPECT_EQ(tears, 1);
    const RopeElement& split = rope->Actor()->Elements()[10];
    const RopeElement& before = rope->Actor()->Elements()[9];
    ASSERT_NE(before.particleB, split.particleA);
    const glm::vec3 endA = ParticleOf(*rope, rope->Actor()->IndexInRope(before.particleB));
    const glm::vec3 endB = ParticleOf(*rope, rope->Actor()->IndexInRope(split.particleA));
    EXPECT_LT(endA.y, 0.6f); // each half hangs from its post
    EXPECT_LT(endB.y, 0.6f);
    EXPECT_LT(endA.x, -0.3f);
    EXPECT_GT(endB.x, 0.3f);
}

TEST_F(RopeComponentFixture, TubeMeshIsBuiltEachFrameInTheRopeObjectsSpace) {
    Rope* rope = MakeRope("Tube", {-0.5f, 1, 0}, {0.5f, 1, 0}, 11);
    rope->transform().SetPosition({2, 0, 0});
    rope->meshSettings.sides = 6;
    Steps(1);
    const RopeMeshBuffers& mesh = rope->MeshBuffers();
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(rope->MeshPieceCount(), 1);
    // Around the particles moved into the object's frame, one particle radius out
    const float radius = ropes.Settings().particleRadius;
    for (const glm::vec3& v : mesh.positions) {
        float nearest = 1e30f;
        for (int i = 0; i < 11; ++i)
            nearest = std::min(nearest, glm::distance(v, ParticleOf(*rope, i) - glm::vec3(2, 0, 0)));
        EXPECT_LE(nearest, 0.06f);
    }
    EXPECT_NEAR(glm::length(mesh.positions[0] - (ParticleOf(*rope, 0) - glm::vec3(2, 0, 0))), radius, 1e-4f);

    rope->Actor()->TearAt(5);
    scene.Tick(0.001f); // a frame without a fixed step still rebuilds
    scene.EndFrame();
    EXPECT_EQ(rope->MeshPieceCount(), 2);
}

} // namespace
