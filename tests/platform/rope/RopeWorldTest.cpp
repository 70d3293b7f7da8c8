/*
 * Tests how a rope world follows the colliders of its scene and how it fits into the fixed step.
 * Most tests lay a short rope just above a box, step the scene, and judge by two signs: the
 * contacts of the last step that name the box's index, and the height of the rope's lowest
 * particle. Two of them run tables of cases that take a floor away or bring one in, with one scene
 * and rope world shared by the whole table, so each case must clear up after itself. The rest
 * cover report counts, call order and settings.
 */
#include <string>

#include "RopeSceneFixture.h"

namespace {

struct RopeWorldFixture : RopeSceneFixture {};

TEST_F(RopeWorldFixture, RopeOverATaggedBoxReportsItWithItsColliderAndParent) {
    // Colliders before it leave holes and a trigger in the indices: the contact must still name the box
    Box("Zone", {5, 0, 0}, {1, 1, 1}, 0, true);
    BoxCollider* doomed = Box("Doomed", {-5, 0, 0}, {1, 1, 1});
    BoxCollider* off = Box("Off", {-8, 0, 0}, {1, 1, 1});
    GameObject* shredder = Object("Shredder", {0, 0, 0});
    GameObject* eater = Object("Eater", {0, -0.1f, 0}, 0, &shredder->transform());
    eater->SetTag("Destroyer");
    auto* box = eater->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 0.2f, 0.4f});
    // One step with Off still enabled, so that disabling it afterwards takes away a collider the
    // world has already stepped with.
    Steps(1);
    off->SetEnabled(false);
    MakeRope("Tube", {-0.5f, 0.05f, 0}, {0.5f, 0.05f, 0}, 21); // drapes over the box's top at y = 0
    Steps(100);

    // An index above 0 shows that other colliders come before the box; at index 0 a lookup that
    // ignored the holes could pass by luck.
    ASSERT_GT(box->Index(), 0);
    ASSERT_GT(TouchesOf(box->Index()), 0);
    // Goes over every contact, not just the touching ones: the other colliders are at least 5
    // away, so the box is the only one that may be named.
    for (const RopeContact& c : contacts) {
        Collider* hit = ropes.ColliderOf(c.colliderIndex);
        ASSERT_EQ(hit, box);
        EXPECT_EQ(hit->gameObject()->Tag(), "Destroyer");
        EXPECT_EQ(hit->transform().Parent(), &shredder->transform());
    }

    // A freed index below it changes nothing
    scene.Destroy(doomed->gameObject());
    scene.EndFrame();
    Steps(5);
    ASSERT_GT(TouchesOf(box->Index()), 0);
    EXPECT_EQ(ropes.ColliderOf(box->Index()), box);
}

struct Leaving {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the scene through the
    // collider itself.
    void (*apply)(BoxCollider& floor);
};

TEST_F(RopeWorldFixture, ColliderThatLeavesStopsHoldingTheRope) {
    const Leaving cases[] = {
        {"object deactivated", [](BoxCollider& f) { f.gameObject()->SetActive(false); }},
        {"component disabled", [](BoxCollider& f) { f.SetEnabled(false); }},
        {"made a trigger", [](BoxCollider& f) { f.SetIsTrigger(true); }},
        {"moved to a layer the ropes skip", [](BoxCollider& f) { f.gameObject()->SetLayer(5); }},
        {"destroyed", [](BoxCollider& f) { f.scene().Destroy(f.gameObject()); }},
        // The ropes keep a collider's shape until it changes: these must reach them too
        {"moved away",
         [](BoxCollider& f) {
             f.transform().SetPosition({20, -0.5f, 0});
         }},
        {"shape moved off by its centre",
         [](BoxCollider& f) {
             // The transform stays where it was here, so the change has to be noticed from the
             // collider's shape.
             f.SetCenter({20, 0, 0});
         }},
    };
    RopeWorldSettings settings;
    // Every layer except 5, which the layer case moves the floor to.
    settings.colliderLayers = ~Layers::MaskOf(5);
    ropes.Configure(settings);
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        // The floor's top is at y = 0, 0.05 below the rope. It is held by a Ref because one case
        // destroys it, and the clean-up below must be able to tell.
        Ref<BoxCollider> floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 1});
        Rope* rope = MakeRope("Tube", {-0.5f, 0.05f, 0}, {0.5f, 0.05f, 0}, 11);
        Steps(30);
        // Read before the change, as the collider may no longer exist afterwards.
        const int index = floor->Index();
        ASSERT_GT(TouchesOf(index), 0);
        ASSERT_GT(LowestY(*rope), 0.0f);

        c.apply(*floor);
        // At 0.02 a step this is 0.6 s, in which a free fall under a gravity of 9.81 covers about
        // 1.8, well past the -1 tested below.
        Steps(30);
        EXPECT_EQ(TouchesOf(index), 0);
        EXPECT_LT(LowestY(*rope), -1.0f); // fell through where the floor was

        scene.Destroy(rope->gameObject());
        if (floor) scene.Destroy(floor->gameObject());
        scene.EndFrame();
    }
}

struct Arriving {
    const char* name;
    // Builds the floor where it does not hold the rope; the world sees it so for a few steps.
    BoxCollider* (*setup)(RopeWorldFixture& f);
    // Brings it under the rope; returns the collider that now holds it.
    BoxCollider* (*apply)(RopeWorldFixture& f, BoxCollider& floor);
};

// At kFloorAway the floor spans x from 18 to 22, far from a rope between -0.5 and 0.5.
constexpr glm::vec3 kFloorAt{0, -0.5f, 0}, kFloorAway{20, -0.5f, 0}, kFloorSize{4, 1, 1};

TEST_F(RopeWorldFixture, ColliderThatArrivesHoldsTheRope) {
    // The ropes hand over only colliders that changed: every way of arriving must reach them
    const Arriving cases[] = {
        {"moved into place", [](RopeWorldFixture& f) { return f.Box("Floor", kFloorAway, kFloorSize); },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.transform().SetPosition(kFloorAt);
             return &c;
         }},
        {"its parent moved",
         [](RopeWorldFixture& f) {
             BoxCollider* c = f.Box("Floor", kFloorAway, kFloorSize);
             // The floor must keep its world place when it gets its parent: its local position is
             // then (0, -0.5, 0), and moving the holder to the origin puts it at kFloorAt without
             // touching its own transform.
             c->transform().SetParent(&f.Object("Holder", {20, 0, 0})->transform());
             return c;
         },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.transform().Parent()->SetPosition({0, 0, 0});
             return &c;
         }},
        {"enabled again",
         [](RopeWorldFixture& f) {
             BoxCollider* c = f.Box("Floor", kFloorAt, kFloorSize);
             c->SetEnabled(false);
             return c;
         },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.SetEnabled(true);
             return &c;
         }},
        {"object activated",
         [](RopeWorldFixture& f) {
             BoxCollider* c = f.Box("Floor", kFloorAt, kFloorSize);
             c->gameObject()->SetActive(false);
             return c;
         },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.gameObject()->SetActive(true);
             return &c;
         }},
        {"made solid", [](RopeWorldFixture& f) { return f.Box("Floor", kFloorAt, kFloorSize, 0, true); },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.SetIsTrigger(false);
             return &c;
         }},
        {"back on a layer the ropes touch",
         [](RopeWorldFixture& f) { return f.Box("Floor", kFloorAt, kFloorSize, 5); },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.gameObject()->SetLayer(0);
             return &c;
         }},
        {"grown to reach it",
         [](RopeWorldFixture& f) {
             // The tiny box reaches only y = -0.495 and is 0.01 wide, so it cannot hold the rope
             // until it grows.
             return f.Box("Floor", kFloorAt, {0.01f, 0.01f, 0.01f});
         },
         [](RopeWorldFixture&, BoxCollider& c) {
             c.SetSize(kFloorSize);
             return &c;
         }},
        {"a new collider in a destroyed one's index",
         [](RopeWorldFixture& f) { return f.Box("Floor", kFloorAway, kFloorSize); },
         [](RopeWorldFixture& f, BoxCollider& c) {
             const int index = c.Index();
             f.scene.DestroyImmediate(c.gameObject());
             BoxCollider* next = f.Box("Floor", kFloorAt, kFloorSize);
             // Confirms that the index really was reused; otherwise the case would only test a new
             // collider at a new index.
             EXPECT_EQ(next->Index(), index);
             return next;
         }},
    };
    RopeWorldSettings settings;
    settings.colliderLayers = ~Layers::MaskOf(5);
    ropes.Configure(settings);
    for (const Arriving& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* floor = c.setup(*this);
        // The world first steps with the floor in its non-holding state, so that what follows is a
        // change. The rope is made after these steps and does not fall before the floor arrives.
        Steps(3);
        Rope* rope = MakeRope("Tube", {-0.5f, 0.05f, 0}, {0.5f, 0.05f, 0}, 11);
        // Reassigned because the index case destroys the old floor and returns another.
        floor = c.apply(*this, *floor);
        Steps(30);
        EXPECT_GT(TouchesOf(floor->Index()), 0);
        EXPECT_GT(LowestY(*rope), 0.0f);

        scene.Destroy(rope->gameObject());
        // Destroys from the root so that the holder of the parented case goes too.
        scene.Destroy(floor->transform().Root()->gameObject());
        scene.EndFrame();
    }
}

TEST_F(RopeWorldFixture, ContactsAreReportedOnceEveryFixedStep) {
    Box("Floor", {0, -0.5f, 0}, {4, 1, 1});
    MakeRope("Tube", {-0.5f, 0.05f, 0}, {0.5f, 0.05f, 0}, 11);
    struct Frame {
        float dt;
        int steps;
    };
    // Time left over carries on to the next frame: 0.05 gives two steps of 0.02 and leaves 0.01,
    // and 0.2 then makes 0.21, which is ten steps with 0.01 left.
    const Frame frames[] = {
        {0.01f, 0}, {0.01f, 1}, {0.02f, 1}, {0.05f, 2}, {0.2f, 10}}; // a long frame catches up
    for (const Frame& f : frames) {
        const int before = reports;
        const int64_t physicsBefore = world.StepCount();
        scene.Tick(f.dt);
        scene.EndFrame();
        EXPECT_EQ(reports - before, f.steps) << f.dt;
        EXPECT_EQ(world.StepCount() - physicsBefore, f.steps) << f.dt;
    }
}

// Writes what each fixed step calls, in order.
struct StepLog : Component {
    // Must be set before the first fixed step, as both callbacks write through it unchecked.
    std::string* log = nullptr;
    void FixedUpdate() override { *log += 'F'; }
    void OnTriggerStay(Collider&) override { *log += 'T'; }
};

TEST_F(RopeWorldFixture, FixedStepRunsPhysicsAndTriggersThenTheRopeAndItsContacts) {
    std::string log;
    BoxCollider* zone = Box("Zone", {3, 0, 0}, {1, 1, 1}, 0, true);
    zone->gameObject()->AddComponent<StepLog>()->log = &log;
    // One ball in the zone gives one T a step; another overlapping body would change the expected
    // string.
    Body(Ball("Ball", {3, 0, 0}, 0.1f), true);
    MakeRope("Tube", {-0.5f, 0, 0}, {0.5f, 0, 0}, 5);
    // Starts at -1, which no step count matches, so a report that never came would fail the last
    // check.
    int64_t physicsStepsSeen = -1;
    // The rope is nowhere near a collider, so this also shows that a step without contacts is
    // still reported.
    auto c = ropes.Simulation().ContactsReported.Subscribe([&](const RopeSimulation&, auto) {
        log += 'R';
        physicsStepsSeen = world.StepCount();
    });
    Steps(3);
    EXPECT_EQ(log, "FTRFTRFTR");
    EXPECT_EQ(physicsStepsSeen, world.StepCount());
}

TEST_F(RopeWorldFixture, BadSettingsFallBackToDefaults) {
    RopeWorldSettings bad;
    bad.substeps = 0;
    bad.damping = -1.0f;
    bad.particleRadius = 0.0f;
    ropes.Configure(bad);
    const RopeWorldSettings defaults;
    EXPECT_EQ(ropes.Settings().substeps, defaults.substeps);
    EXPECT_EQ(ropes.Settings().damping, defaults.damping);
    EXPECT_EQ(ropes.Settings().particleRadius, defaults.particleRadius);
    // The simulation keeps settings of its own, so the corrected value must have reached it as
    // well.
    EXPECT_EQ(ropes.Simulation().Settings().substeps, defaults.substeps);
}

} // namespace
