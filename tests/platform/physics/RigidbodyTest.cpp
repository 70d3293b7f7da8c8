/*
 * Tests rigid bodies against the physics engine: forces, resting contact, kinematic motion,
 * constraints, sleeping, layers and collision detection modes. The tests place colliders with the
 * fixture's helpers, give some of them a body, advance the world by a number of fixed steps of
 * 0.02 s, and read the outcome back from transforms and bodies. Changes made between steps have to
 * reach the engine for the next one, and several tests exist to catch a change that does not get
 * there. Where a test goes through several cases, it removes a case's objects before the next one
 * starts.
 */
#include "PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

namespace {

struct BodyFixture : PhysicsFixture {
    // The top face lies at y = 0, so a ball's resting height equals its radius. The initializer
    // may call Box() because the base fixture is complete before this member is set.
    BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
};

TEST_F(BodyFixture, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float velocityBeforeStep, velocityAfterStep; // mass 2, push 10 along x, one step of 0.02 s
    };
    // With a push of 10, mass 2 and a step of 0.02 s: Force gives 10 / 2 * 0.02 = 0.1 and
    // Acceleration, which ignores mass, 10 * 0.02 = 0.2. Impulse gives 10 / 2 = 5 and
    // VelocityChange 10, both at once and without waiting for a step.
    const Case cases[] = {
        {ForceMode::Force, 0.f, 0.1f},
        {ForceMode::Acceleration, 0.f, 0.2f},
        {ForceMode::Impulse, 5.f, 5.f},
        {ForceMode::VelocityChange, 10.f, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SphereCollider* ball = Ball("Ball", {0, 5, 0}, 0.1f);
        Rigidbody* rb = Body(ball, false, false);
        rb->SetMass(2.f);
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->Velocity().x, c.velocityBeforeStep, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.velocityAfterStep, 1e-4f);
        Steps(1); // a continuous force lasts one step
        EXPECT_NEAR(rb->Velocity().x, c.velocityAfterStep, 1e-4f);
        EXPECT_GT(ball->transform().Position().x, 0.f);
        // The next case puts its ball in the same spot, so this one must be gone right away and
        // not at the end of a frame.
        scene.DestroyImmediate(ball->gameObject());
    }
}

TEST_F(BodyFixture, ADroppedBoxComesToRestOnTheGround) {
    BoxCollider* box = Box("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    // Starts tilted, so it has to tip over onto a face rather than just drop flat.
    box->transform().SetEulerAngles({10, 20, 0});
    Rigidbody* rb = Body(box);
    Steps(200);
    EXPECT_NEAR(box->transform().Position().y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
    const Transform& t = box->transform();
    // On a face, one of the three local axes is vertical and its y is 1 or -1, whichever face it
    // is. A box balanced on an edge at 45 degrees would give about 0.71.
    const float flat = std::max({std::abs(t.Up().y), std::abs(t.Right().y), std::abs(t.Forward().y)});
    EXPECT_NEAR(flat, 1.f, 0.01f); // lies on a face
}

TEST_F(BodyFixture, KinematicBodiesHoldStillFollowTheirTransformAndPushOthers) {
    BoxCollider* lift = Box("Lift", {0, 1, 0}, {2, 0.2f, 2});
    Rigidbody* rb = Body(lift, true);
    Steps(20);
    EXPECT_FLOAT_EQ(lift->transform().Position().y, 1.f);

    // The lift's top is at 1 + 0.1 and the radius is 0.25, so the ball starts at its resting
    // height of 1.35.
    SphereCollider* ball = Ball("Ball", {0, 1.35f, 0}, 0.25f);
    Body(ball);
    Steps(20); // settles on the lift
    // 50 moves of 0.01 raise the lift by 0.5 to 1.5, at 0.01 / 0.02 = 0.5 units per second. The
    // ball must ride along to 1.5 + 0.1 + 0.25 = 1.85.
    for (int i = 0; i < 50; ++i) {
        lift->transform().Translate({0, 0.01f, 0});
        Steps(1);
    }
    EXPECT_NEAR(rb->Position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, 0.5f, 1e-3f); // from its motion
    EXPECT_NEAR(ball->transform().Position().y, 1.85f, 0.05f);

    rb->SetIsKinematic(false); // switched at run time: now it falls
    Steps(60);
    EXPECT_LT(lift->transform().Position().y, 0.2f);
}

TEST_F(BodyFixture, MovePositionReachesTheTargetDuringTheStep) {
    BoxCollider* gate = Box("Gate", {0, 1, 0}, {1, 1, 1});
    Rigidbody* rb = Body(gate, true);
    Steps(1);
    rb->MovePosition({0, 1, 0.1f});
    // The call only sets a target: the transform stays where it was until the step has run.
    EXPECT_FLOAT_EQ(gate->transform().Position().z, 0.f);
    Steps(1);
    EXPECT_NEAR(gate->transform().Position().z, 0.1f, 1e-5f);
}

struct Arrival {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; whatever apply needs
    // must be reachable from the collider that setup returns.
    Collider* (*setup)(BodyFixture& f); // a floor that does not hold the ball yet
    void (*apply)(Collider& floor);     // brings it under the ball
};

constexpr int kGhostLayer = 12;
// At x = 40 the slab lies beyond the ground, which ends at x = 10, so nothing but the arriving
// floor can hold the ball. Its top is at y = 0.
constexpr glm::vec3 kPlace{40, -0.5f, 0}, kAway{60, -0.5f, 0}, kSlab{2, 1, 2};

TEST_F(BodyFixture, AFloorThatArrivesUnderAFallingBallHoldsIt) {
    // The world pushes only what moved or changed to Bullet: every way of arriving must reach it
    Physics::IgnoreLayerCollision(0, kGhostLayer);
    const Arrival cases[] = {
        {"static, moved into place", [](BodyFixture& f) -> Collider* { return f.Box("Floor", kAway, kSlab); },
         [](Collider& c) { c.transform().SetPosition(kPlace); }},
        {"static, its parent moved",
         [](BodyFixture& f) -> Collider* {
             BoxCollider* c = f.Box("Floor", kAway, kSlab);
             // The floor keeps its world place at x = 60 and so sits 40 from the holder at 20.
             // Moving the holder to 0 brings it to 40, which is kPlace, without touching the
             // floor's own transform.
             c->transform().SetParent(&f.Object("Holder", {20, 0, 0})->transform());
             return c;
         },
         [](Collider& c) {
             c.transform().Parent()->SetPosition({0, 0, 0});
         }},
        {"static, enabled again",
         [](BodyFixture& f) -> Collider* {
             BoxCollider* c = f.Box("Floor", kPlace, kSlab);
             c->SetEnabled(false);
             return c;
         },
         [](Collider& c) { c.SetEnabled(true); }},
        {"static, back on a colliding layer",
         [](BodyFixture& f) -> Collider* { return f.Box("Floor", kPlace, kSlab, kGhostLayer); },
         [](Collider& c) { c.gameObject()->SetLayer(0); }},
        {"kinematic, its parent moved",
         [](BodyFixture& f) -> Collider* {
             BoxCollider* c = f.Box("Floor", kAway, kSlab);
             f.Body(c, true);
             c->transform().SetParent(&f.Object("Holder", {20, 0, 0})->transform());
             return c;
         },
         [](Collider& c) {
             c.transform().Parent()->SetPosition({0, 0, 0});
         }},
        {"kinematic, moved by MovePosition",
         [](BodyFixture& f) -> Collider* {
             BoxCollider* c = f.Box("Floor", kAway, kSlab);
             // The body has to be added here, as apply reaches it through AttachedRigidbody().
             f.Body(c, true);
             return c;
         },
         [](Collider& c) { c.AttachedRigidbody()->MovePosition(kPlace); }},
    };
    for (const Arrival& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* floor = c.setup(*this);
        SphereCollider* ball = Ball("Ball", {40, 1, 0}, 0.2f);
        Body(ball);
        // Lets the ball begin to fall before the floor comes, so the arrival meets a world already
        // in motion.
        Steps(2);
        c.apply(*floor);
        // 60 steps are 1.2 s, in which an unheld ball would drop about 7 units; resting at its
        // radius of 0.2 shows that the floor was there.
        Steps(60);
        EXPECT_NEAR(ball->transform().Position().y, 0.2f, 0.02f);

        scene.Destroy(ball->gameObject());
        // In two cases the floor hangs below a holder; destroying the root removes both.
        scene.Destroy(floor->transform().Root()->gameObject());
        scene.EndFrame();
    }
}

TEST_F(BodyFixture, ConstraintsAndGravitySwitches) {
    SphereCollider* ball = Ball("Ball", {0, 5, 0}, 0.2f);
    Rigidbody* rb = Body(ball);
    // Freezes one axis only: gravity cannot lower the ball, while its x velocity still carries it
    // 1 * 10 * 0.02 = 0.2.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform().Position().y, 5.f);
    EXPECT_NEAR(ball->transform().Position().x, 0.2f, 1e-3f);

    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetUseGravity(false);
    Steps(10);
    // Staying at 5 also shows that no falling speed was stored up while y was frozen; 0.2 s of
    // gravity would have left almost 2 units per second.
    EXPECT_NEAR(ball->transform().Position().y, 5.f, 1e-4f);
    rb->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(ball->transform().Position().y, 4.9f);
}

TEST_F(BodyFixture, MeshCollidersHoldBodiesAsTrianglesOrAsAHull) {
    // A static triangle floor above the ground, and a falling tetrahedron hull.
    GameObject* deck = Object("Deck", {0, 1, 0});
    // Both triangles are wound to face up: for 0, 2, 1 the edges (4, 0, 4) and (4, 0, 0) have the
    // cross product (0, 16, 0).
    deck->AddComponent<MeshCollider>()->SetTriangles({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}},
                                                     {0, 2, 1, 0, 3, 2});
    SphereCollider* ball = Ball("Ball", {0.5f, 2, 0.5f}, 0.2f);
    Body(ball);
    // At x = 5 the rock is clear of the deck, which ends at x = 2, and falls to the ground at y =
    // 0.
    GameObject* rock = Object("Rock", {5, 1, 0});
    rock->AddComponent<MeshCollider>()->SetConvexPoints(
        {{-0.3f, 0, -0.3f}, {0.3f, 0, -0.3f}, {0, 0, 0.3f}, {0, 0.4f, 0}});
    rock->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(ball->transform().Position().y, 1.2f, 0.02f);
    EXPECT_NEAR(rock->transform().Position().y, 0.f, 0.03f); // base down, within the hull's margin
    RaycastHit hit;
    // The ray comes down beside the ball and meets the deck at y = 1 before the ground below it,
    // so the triangles must answer queries as well as contacts.
    ASSERT_TRUE(Physics::Raycast({{-1, 5, -1}, {0, -1, 0}}, 10, Layers::Everything, hit));
    EXPECT_EQ(hit.collider->gameObject(), deck);
}

TEST_F(BodyFixture, IgnoredLayerPairsPassThrough) {
    constexpr int kGhost = 12;
    Physics::IgnoreLayerCollision(0, kGhost);
    SphereCollider* ball = Ball("Ball", {0, 0.5f, 0}, 0.2f, kGhost);
    Body(ball);
    Steps(30);
    // Below the middle of the ground's slab, so the ball is passing through and not just sinking
    // in a little.
    EXPECT_LT(ball->transform().Position().y, -0.5f);
}

TEST_F(BodyFixture, SleepStopsABodyAndAForceWakesIt) {
    SphereCollider* ball = Ball("Ball", {0, 3, 0}, 0.2f);
    Rigidbody* rb = Body(ball);
    Steps(1);
    // Put to sleep in mid-air, where gravity would move it at once if it were still simulated.
    rb->Sleep();
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(ball->transform().Position().y, rb->Position().y);
    const float y = ball->transform().Position().y;
    Steps(5);
    EXPECT_FLOAT_EQ(ball->transform().Position().y, y);
    // The push is upward, yet the ball ends up lower: waking it lets gravity act again, and that
    // outweighs the push.
    rb->AddForce({0, 1, 0});
    Steps(5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(ball->transform().Position().y, y);
}

// The run report's body counts: dynamic bodies in the world, awake while Bullet still simulates them.
TEST_F(BodyFixture, CountBodiesSeesDynamicBodiesInTheWorldAndWhichAreAwake) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* resting = Body(Ball("Resting", {0, 0.2f, 0}, 0.2f));
    Body(Ball("Falling", {2, 3, 0}, 0.2f));
    Body(Box("Kinematic", {4, 1, 0}, {0.2f, 0.2f, 0.2f}), /*kinematic=*/true);
    Rigidbody* off = Body(Ball("Off", {6, 1, 0}, 0.2f));
    // Counts neither as awake nor in the total. The floor, which has no body, and the kinematic
    // box are left out too, so Resting and Falling make the two.
    off->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(world.CountBodies().total, 2);
    EXPECT_EQ(world.CountBodies().awake, 2);
    resting->Sleep();
    Steps(1);
    EXPECT_EQ(world.CountBodies().total, 2);
    EXPECT_EQ(world.CountBodies().awake, 1);
}

TEST_F(BodyFixture, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
    Box("Wall", {5, 1, 0}, {0.05f, 2, 2});
    for (CollisionDetectionMode mode :
         {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        SphereCollider* bullet = Ball("Bullet", {0, 1, 0}, 0.05f);
        Rigidbody* rb = Body(bullet, false, false);
        rb->SetCollisionDetection(mode);
        // The discrete ball stands near x = 4 after one step and 6 after the next, so no step
        // finds it touching the wall, which is 0.05 thick at x = 5.
        rb->SetVelocity({100, 0, 0}); // 2 units a step
        Steps(10);
        // One comparison covers both modes: the ball must be short of the wall with continuous
        // detection and past it without.
        EXPECT_EQ(bullet->transform().Position().x < 5.f, mode == CollisionDetectionMode::Continuous);
        scene.DestroyImmediate(bullet->gameObject());
    }
}

} // namespace
