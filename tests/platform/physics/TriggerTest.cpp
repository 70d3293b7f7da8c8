/*
 * Checks when trigger callbacks arrive, which components receive them and what happens when a
 * callback changes the scene. A static trigger zone around the origin carries a log component that
 * counts and names what it hears, and the tests move kinematic bodies in and out by setting
 * transforms between steps. The last test uses a second trigger far from the zone, whose first
 * component destroys or deactivates one of the two sides during delivery.
 */
#include "PhysicsFixture.h"

#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace {

// Records calls in arrival order, so a test can check the sequence as well as the counts.
struct TriggerLog : Component {
    std::vector<std::string> events; // "enter:Other" / "stay:Other"
    int enters = 0, stays = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        events.push_back("enter:" + other.gameObject()->Name());
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        events.push_back("stay:" + other.gameObject()->Name());
    }
};

struct TriggerFixture : PhysicsFixture {
    // Spans -1 to 1 on each axis and has no Rigidbody, so a contact needs the visitor to bring
    // one.
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    TriggerLog* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
};

TEST_F(TriggerFixture, EnterOnceThenStayEveryStepUntilItLeaves) {
    SphereCollider* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    // Kinematic, so the ball stays where the test puts it instead of falling out of the zone.
    Body(ball, true);
    auto* ballLog = ball->gameObject()->AddComponent<TriggerLog>();
    Steps(5);
    ASSERT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->stays, 5);
    EXPECT_EQ(zoneLog->events[0], "enter:Ball");
    EXPECT_EQ(zoneLog->events[1], "stay:Ball"); // the first step reports both
    ASSERT_EQ(ballLog->enters, 1);              // the other side hears it too, about the trigger
    EXPECT_EQ(ballLog->events[0], "enter:Zone");

    ball->transform().SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(zoneLog->stays, 5);
    // Coming back after steps outside counts as a new enter.
    ball->transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->enters, 2);
}

// Bounds overlap in every case; only the shapes decide.
struct NearMiss {
    const char* name;
    glm::vec3 ball;
    float zoneYawDegrees;
    bool touches;
};

TEST_F(TriggerFixture, OnlyShapesThatTouchReport) {
    // With radius 0.3, the first ball is 0.25 past the edge on two axes, a gap of about 0.354. The
    // second is about 1.556 from the centre, where the turned box has a face at 1, leaving about
    // 0.556. The third misses by 0.005, and the last overlaps by 0.1.
    const NearMiss cases[] = {
        {"sphere off an upright box's edge", {1.25f, 1.25f, 0}, 0, false},
        {"sphere at a turned box's former corner", {1.1f, 0, 1.1f}, 45, false},
        {"sphere a hair off a face", {1.305f, 0, 0}, 0, false}, // inside the contact margin
        {"sphere grazing a face", {1.2f, 0, 0}, 0, true},
    };
    for (const NearMiss& c : cases) {
        SCOPED_TRACE(c.name);
        zone->transform().SetEulerAngles({0, c.zoneYawDegrees, 0});
        SphereCollider* ball = Ball("Ball", c.ball, 0.3f);
        Body(ball, true);
        // As the broad phase sees them: it pads bounds by Bullet's contact margin of 0.02.
        const Bounds a = zone->GetBounds(), b = ball->GetBounds();
        const glm::vec3 pad(0.02f);
        // Makes sure the case tests shapes and not bounds. The ball at 1.305 begins at x = 1.005,
        // so it passes here thanks to the padding, which carries the zone's edge to 1.02.
        ASSERT_TRUE(glm::all(glm::lessThan(a.Min() - pad, b.Max())) &&
                    glm::all(glm::lessThan(b.Min(), a.Max() + pad)));
        // The zone outlives the cases, so its count starts again for each.
        zoneLog->enters = 0;
        Steps(3);
        EXPECT_EQ(zoneLog->enters, c.touches ? 1 : 0);
        scene.DestroyImmediate(ball->gameObject());
    }
}

TEST_F(TriggerFixture, ChildColliderReportsToItsRigidbodyToo) {
    GameObject* piece = Object("Piece", {3, 0, 0});
    Rigidbody* rb = piece->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    piece->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});       // stays outside
    GameObject* tip = Object("Tip", {2.5f, 0, 0}, 0, &piece->transform()); // 0.5 nearer the zone
    tip->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* pieceLog = piece->AddComponent<TriggerLog>();
    auto* tipLog = tip->AddComponent<TriggerLog>();
    Steps(1);
    EXPECT_EQ(zoneLog->enters, 0);

    // The tip follows its parent to x = 0.9, inside the zone, while the piece's own box begins at
    // 1.3.
    piece->transform().SetPosition({1.4f, 0, 0}); // only the tip reaches in
    Steps(2);
    // The zone is told of the collider that touched, not of the object holding the Rigidbody.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Tip", "stay:Tip", "stay:Tip"}));
    EXPECT_EQ(tipLog->enters, 1);
    // The parent hears of the contact through its Rigidbody, although its own collider stays
    // outside.
    ASSERT_EQ(pieceLog->enters, 1);
    EXPECT_EQ(pieceLog->events[0], "enter:Zone");
}

TEST_F(TriggerFixture, StaticCollidersDoNotWakeTriggers) {
    // The ball lies fully inside the zone, so the silence is due to the lack of a body and not to
    // distance.
    Ball("Wall", {0, 0, 0}, 0.5f); // no Rigidbody on either side
    Steps(2);
    EXPECT_EQ(zoneLog->enters, 0);
}

TEST_F(TriggerFixture, DisabledSideEndsSilentlyAndEntersAgainWhenBack) {
    SphereCollider* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    Body(ball, true);
    Steps(2);
    ball->gameObject()->SetActive(false);
    Steps(2);
    EXPECT_EQ(zoneLog->enters, 1);
    // Two steps while inactive add no stay.
    EXPECT_EQ(zoneLog->stays, 2);
    ball->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->enters, 2);
}

// Callbacks that tear the scene apart mid-delivery.
struct Wrecker : Component {
    enum Mode { DestroyOther, DestroyOtherNow, DeactivateOther, DestroySelfNow } mode = DestroyOther;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        // Counted before the switch, because DestroySelfNow removes this very component.
        ++calls;
        switch (mode) {
        case DestroyOther:
            scene().Destroy(other.gameObject());
            break;
        case DestroyOtherNow:
            scene().DestroyImmediate(other.gameObject());
            break;
        case DeactivateOther:
            other.gameObject()->SetActive(false);
            break;
        case DestroySelfNow:
            scene().DestroyImmediate(gameObject());
            break;
        }
    }
    void OnTriggerStay(Collider&) override { ++calls; }
};

TEST_F(TriggerFixture, CallbacksMayDestroyOrDeactivateEitherSide) {
    struct Case {
        Wrecker::Mode mode;
        int wreckerCalls;  // a deferred destroy still sees out the step: enter and stay
        int trapLogEnters; // the component after the wrecker on the trigger
        bool visitorAlive, visitorActive;
        int visitorEnters;
    };
    // The -1 entries are not compared, since that trap is gone, and visitorEnters counts just
    // where the visitor survives. After an immediate destroy or a deactivation the trap's log
    // hears nothing, so the rest of that delivery is dropped.
    const Case cases[] = {
        {Wrecker::DestroyOther, 2, 1, false, false, 1},
        {Wrecker::DestroyOtherNow, 1, 0, false, false, 0},
        {Wrecker::DeactivateOther, 1, 0, true, false, 0},
        {Wrecker::DestroySelfNow, -1, -1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // At x = 10 the trap is well clear of the fixture's zone.
        BoxCollider* trap = Box("Trap", {10, 0, 0}, {1, 1, 1}, 0, true);
        // Must be added before the log, so that the wrecker acts first and the log shows whether
        // delivery went on.
        auto* wrecker = trap->gameObject()->AddComponent<Wrecker>();
        wrecker->mode = c.mode;
        auto* trapLog = trap->gameObject()->AddComponent<TriggerLog>();
        // The Ref turns false once the object is destroyed. The raw component pointers may be read
        // only after that check.
        Ref<GameObject> trapRef = trap->gameObject();
        GameObject* visitor = Object("Visitor", {10, 0, 0});
        visitor->AddComponent<SphereCollider>()->SetRadius(0.2f);
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* visitorLog = visitor->AddComponent<TriggerLog>();
        Ref<GameObject> visitorRef = visitor;
        Steps(3);
        EXPECT_EQ(static_cast<bool>(visitorRef), c.visitorAlive);
        if (visitorRef) {
            EXPECT_EQ(visitorRef->ActiveInHierarchy(), c.visitorActive);
            EXPECT_EQ(visitorLog->enters, c.visitorEnters);
        }
        if (trapRef) {
            EXPECT_EQ(wrecker->calls, c.wreckerCalls);
            EXPECT_EQ(trapLog->enters, c.trapLogEnters);
            scene.DestroyImmediate(trapRef.Get());
        } else {
            EXPECT_EQ(c.mode, Wrecker::DestroySelfNow);
        }
        if (visitorRef) scene.DestroyImmediate(visitorRef.Get());
        // One more step with both objects gone shows that the world can still run after the
        // teardown.
        Steps(1);
    }
}

} // namespace
