#include <glm/gtc/constants.hpp>

#include "RopeSceneFixture.h"
#include "platform/camera/Camera.h"
#include "platform/render/FrameBuilder.h"

namespace {

struct RopeComponentFixture : RopeSceneFixture {};

TEST_F(RopeComponentFixture, PinnedEndFollowsItsMovingTarget) {
    GameObject* nozzle = Object("Nozzle", {0, 1, 0});
    Rope* rope = MakeRope("Tube", {0, 1, 0}, {0, 0, 0}, 11);
    rope->PinTo(0, nozzle->transform());
    GameObject* hook = Object("Hook", {0, 1, 1});
    Rope* other = MakeRope("Other", {0.1f, 1, 1}, {0.1f, 0, 1}, 11);
    // The offset is in the hook's space, so it puts the pin at (0.1, 1, 1), where this rope
    // begins, and it will turn with the hook.
    other->PinTo(0, hook->transform(), {0.1f, 0, 0});
    Steps(1);

    // Slide both targets one unit to the right over a second, turning the hook a quarter turn
    for (int i = 1; i <= 50; ++i) {
        const float t = float(i) / 50.0f;
        nozzle->transform().SetPosition({t, 1, 0});
        hook->transform().SetPosition({t, 1, 1});
        hook->transform().SetRotation(glm::angleAxis(t * glm::half_pi<float>(), glm::vec3(0, 0, 1)));
        Steps(1);
        // Checked after every step, not only at the end, so a pin that trails its target by one
        // step fails here.
        ASSERT_NEAR(glm::distance(ParticleOf(*rope, 0), nozzle->transform().Position()), 0.0f, 1e-5f) << i;
    }
    // The quarter turn swings the offset from +x to +y: the hook at (1, 1, 1) plus (0, 0.1, 0).
    EXPECT_NEAR(glm::distance(ParticleOf(*other, 0), glm::vec3(1.0f, 1.1f, 1.0f)), 0.0f, 1e-5f);

    Steps(500); // the rest of the rope swings in under its new pin
    EXPECT_NEAR(ParticleOf(*rope, 10).x, 1.0f, 0.05f);
    EXPECT_NEAR(ParticleOf(*rope, 10).y, 0.0f, 0.05f);
}

// One way of removing a rope. Two of the cases destroy the component and two leave it alive
// without an actor, and the simulation must end up the same for all four.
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
    // A bystander of 7 particles. With the 20 of the other rope the count is 27, and it must
    // return to 7 without this rope losing its own.
    Rope* stays = MakeRope("Stays", {0, 0, 0}, {1, 0, 0}, 7);
    for (const Removal& c : cases) {
        SCOPED_TRACE(c.name);
        // A Ref and not a plain pointer, since it tests false once the component is destroyed.
        // That is how the code below tells the two kinds of removal apart.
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
            // Clears away the ropes that were only switched off, so the next case does not start
            // with leftovers in the scene.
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
    // Moved while the rope has no actor, so the pin can only end up at (2, 1, 0) if the rebuilt
    // rope reads its target afresh.
    nozzle->transform().SetPosition({2, 1, 0});
    rope->gameObject()->SetActive(true);
    Steps(1);
    ASSERT_NE(rope->Actor(), nullptr);
    // A straight rope of 11 particles has 10 elements. An active count of 11 also shows that the
    // extra particle made by the tear is gone.
    EXPECT_EQ(rope->Actor()->Elements().size(), 10u);
    EXPECT_EQ(ropes.Simulation().ActiveParticleCount(), 11);
    EXPECT_TRUE(rope->Actor()->IsPinned(0));
    EXPECT_NEAR(glm::distance(ParticleOf(*rope, 0), glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    rope->Actor()->TearAt(3); // the new actor's tears still reach the component's subscribers
    // One tear from the old actor and one from the new, through a single subscription made before
    // either tear.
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
    // The middle element's particles are simulation indices, while ParticleOf wants the index
    // within the rope, hence IndexInRope.
    const glm::vec3 a = ParticleOf(*rope, rope->Actor()->IndexInRope(middle.particleA));
    ASSERT_GT(a.y, 0.9f); // taut: it hardly sags

    ASSERT_TRUE(rope->Actor()->TearAt(10));
    rope->Actor()->RebuildConstraints();
    Steps(50);

    EXPECT_EQ(tears, 1);
    const RopeElement& split = rope->Actor()->Elements()[10];
    const RopeElement& before = rope->Actor()->Elements()[9];
    // The ends must be two different particles, or the positions compared below would be of one
    // and the same point.
    ASSERT_NE(before.particleB, split.particleA);
    const glm::vec3 endA = ParticleOf(*rope, rope->Actor()->IndexInRope(before.particleB));
    const glm::vec3 endB = ParticleOf(*rope, rope->Actor()->IndexInRope(split.particleA));
    EXPECT_LT(endA.y, 0.6f); // each half hangs from its post
    EXPECT_LT(endB.y, 0.6f);
    // Each half is 0.5 long and its post stands at y = 1, so at rest the loose ends would be near
    // y = 0.5 and x = -0.5 or 0.5. The limits of 0.6 and 0.3 leave room for swinging.
    EXPECT_LT(endA.x, -0.3f);
    EXPECT_GT(endB.x, 0.3f);
}

// Distance from `v` to the nearest particle of the rope, all in world space.
float NearestParticle(RopeSceneFixture& f, Rope& rope, glm::vec3 v) {
    float nearest = 1e30f;
    // Slots whose particle was disabled have a simulation index of -1 and are skipped. The rope
    // must have an actor; with no active slot the result stays 1e30, which fails any bound used
    // here.
    for (int i = 0; i < rope.Actor()->ParticleSlotCount(); ++i)
        if (rope.Actor()->SimulationIndex(i) >= 0)
            nearest = std::min(nearest, glm::distance(v, f.ParticleOf(rope, i)));
    return nearest;
}

TEST_F(RopeComponentFixture, TubeIsDrawnByItsObjectsMeshRendererAndRebuiltEveryFrame) {
    GameObject* cam = Object("Camera", {0, 1, -5});
    Camera* camera = cam->AddComponent<Camera>();
    GameObject* go = Object("Tube", {2, 0, 0}); // the tube's vertices are in this object's space
    auto* given = go->AddComponent<MeshRenderer>();
    Rope* rope = go->AddComponent<Rope>();
    rope->SetStraight({-0.5f, 1, 0}, {0.5f, 1, 0}, 11);
    rope->meshSettings.sides = 6;
    Steps(1);

    ASSERT_EQ(rope->Renderer(), given); // the scene's renderer draws it; none is added
    EXPECT_EQ(go->GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(given->GetMesh().get(), &rope->TubeMesh());
    EXPECT_TRUE(rope->TubeMesh().dynamic);
    ASSERT_TRUE(rope->TubeMesh().IsValid());
    EXPECT_EQ(rope->TubePieceCount(), 1);
    const float radius = ropes.Settings().particleRadius;
    // Particles are 0.1 apart, so a point on the tube halfway between two is 0.05 along and one
    // radius out. With a radius of 0.0125 that is about 0.052, just inside the limit. Adding (2,
    // 0, 0) takes the vertex from object space to world space.
    for (const glm::vec3& v : rope->TubeMesh().Data().positions)
        ASSERT_LE(NearestParticle(*this, *rope, v + glm::vec3(2, 0, 0)), 0.06f);

    // The frame draws it at the particles, in world space again
    FrameBuilder builder;
    RenderFrame frame;
    builder.Build(scene, camera, frame);
    EXPECT_EQ(frame.counts.dynamicMeshes, 1);
    ASSERT_EQ(frame.dynamicVertices.size(), rope->TubeMesh().Data().positions.size());
    for (const DynamicVertex& v : frame.dynamicVertices)
        ASSERT_LE(NearestParticle(*this, *rope, v.position), 0.06f);
    EXPECT_NEAR(NearestParticle(*this, *rope, frame.dynamicVertices[0].position), radius, 1e-4f);

    // A new version every frame, also without a fixed step, so a swipe's tear shows at once
    const uint64_t version = rope->TubeMesh().Version();
    rope->Actor()->TearAt(5);
    scene.Tick(0.001f);
    scene.EndFrame();
    EXPECT_NE(rope->TubeMesh().Version(), version);
    // Two pieces appear without a call to RebuildConstraints here, since the split in the element
    // list is enough for the tube.
    EXPECT_EQ(rope->TubePieceCount(), 2);

    // Without an actor nothing is drawn
    rope->SetEnabled(false);
    // The same RenderFrame is used again, so a count of zero also shows that Build does not leave
    // the earlier mesh in it.
    builder.Build(scene, camera, frame);
    EXPECT_EQ(frame.counts.dynamicMeshes, 0);
    EXPECT_TRUE(rope->TubeMesh().Data().positions.empty());
}

// Moves every particle of the rope by `by` between fixed steps.
void Shift(RopeWorld& ropes, Rope& rope, glm::vec3 by) {
    for (int i = 0; i < rope.Actor()->ParticleSlotCount(); ++i)
        if (const int p = rope.Actor()->SimulationIndex(i); p >= 0)
            ropes.Simulation().ParticlePositions()[size_t(p)] += glm::vec4(by, 0.0f);
}

TEST_F(RopeComponentFixture, TubeOutOfTheCamerasSightWaitsUntilItOrItsLastTubeIsInSight) {
    GameObject* cam = Object("Camera", {0, 1, -5});
    cam->AddComponent<Camera>();
    Rope* near = MakeRope("Near", {-0.5f, 1, 0}, {0.5f, 1, 0}, 11);
    Rope* far = MakeRope("Far", {99.5f, 1, 0}, {100.5f, 1, 0}, 11);
    Steps(1);
    EXPECT_FALSE(near->TubeMesh().Data().positions.empty());
    EXPECT_TRUE(far->TubeMesh().Data().positions.empty()); // never seen: never built

    cam->transform().SetPosition({100, 1, -5});
    const uint64_t nearVersion = near->TubeMesh().Version();
    Steps(1);
    EXPECT_FALSE(far->TubeMesh().Data().positions.empty());
    EXPECT_EQ(near->TubeMesh().Version(), nearVersion); // out of sight, and so is its old tube

    // Particles that come into sight are built at once (no fixed step in these frames)
    Shift(ropes, *near, {100, 0, 0});
    scene.Tick(0.001f);
    scene.EndFrame();
    ASSERT_NE(near->TubeMesh().Version(), nearVersion);
    EXPECT_LE(NearestParticle(*this, *near, near->TubeMesh().Data().positions[0]), 0.06f);

    // A tube in sight whose particles left is rebuilt where they are, then left alone
    Shift(ropes, *far, {-200, 0, 0});
    const uint64_t farVersion = far->TubeMesh().Version();
    scene.Tick(0.001f);
    scene.EndFrame();
    EXPECT_NE(far->TubeMesh().Version(), farVersion);
    EXPECT_LE(NearestParticle(*this, *far, far->TubeMesh().Data().positions[0]), 0.06f);
    const uint64_t gone = far->TubeMesh().Version();
    scene.Tick(0.001f);
    scene.EndFrame();
    EXPECT_EQ(far->TubeMesh().Version(), gone);
}

TEST_F(RopeComponentFixture, RopeWithoutARendererGetsOne) {
    Rope* rope = MakeRope("Tube", {0, 0, 0}, {1, 0, 0}, 5);
    Steps(1);
    ASSERT_NE(rope->Renderer(), nullptr);
    EXPECT_EQ(rope->Renderer()->gameObject(), rope->gameObject());
    // Having a renderer is not enough: the tube must also have triangles for it to draw.
    EXPECT_FALSE(rope->TubeMesh().Data().indices.empty());
}

} // namespace
