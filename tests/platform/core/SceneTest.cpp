/*
 * Tests component lifecycle order, event subscriptions and the transform hierarchy. The lifecycle
 * tests put Probe components on objects, drive the scene by hand with Tick() and EndFrame(), and
 * compare the callback names gathered in the shared gLog with an expected order, clearing the log
 * before the stretch they judge. Starts and updates run in Tick(), while a queued destruction
 * takes effect in EndFrame(). The transform tests either follow positions and yaws worked out by
 * hand, or compare cached world poses bit for bit with ones recomputed from the local values.
 */
#include "platform/core/Scene.h"
#include "TestState.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// A global, so its entries outlive a test; Fixture clears it before each lifecycle test.
std::vector<std::string> gLog;

struct Probe : Component {
    std::string name;
    explicit Probe(std::string n) : name(std::move(n)) {}
    void OnCreate() override { gLog.push_back(name + ".create"); }
    void OnEnable() override { gLog.push_back(name + ".enable"); }
    void OnDisable() override { gLog.push_back(name + ".disable"); }
    void OnStart() override { gLog.push_back(name + ".start"); }
    void Update() override { gLog.push_back(name + ".update"); }
    void OnDestroy() override { gLog.push_back(name + ".destroy"); }
};

struct Needy : Component { // finds a sibling in OnCreate: only works if the build scope defers it
    Probe* sibling = nullptr;
    void OnCreate() override { sibling = gameObject()->GetComponent<Probe>(); }
};

struct Fixture : ::testing::Test {
    // Members are constructed before this body runs, so the reset of process-wide state happens
    // with the scene already in existence.
    Fixture() {
        ResetProcessState();
        gLog.clear();
    }
    Scene scene;
};

using SceneLifecycle = Fixture;

// Callbacks run parent before child. Both starts come before the first update, so by the time p
// updates, c has started as well.
TEST_F(SceneLifecycle, OrderOnCreateActivateDeactivateDestroy) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    parent->AddComponent<Probe>("p");
    child->AddComponent<Probe>("c");
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.create", "p.enable", "c.create", "c.enable"}));

    gLog.clear();
    scene.Tick(1 / 60.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update"}));

    gLog.clear();
    // Switching the parent off disables the child's component too but leaves the child's own flag
    // alone, which is why ActiveSelf() and ActiveInHierarchy() differ below.
    parent->SetActive(false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    gLog.clear();
    scene.Tick(1 / 60.f);
    EXPECT_TRUE(gLog.empty()); // inactive: no update

    parent->SetActive(true);
    // Drops what the reactivation logged, so that the emptiness check after Destroy() judges the
    // deferral alone.
    gLog.clear();
    scene.Destroy(parent);
    EXPECT_TRUE(gLog.empty()); // deferred
    // The subtree goes in two passes: both disables are logged before the first destroy, so an
    // OnDisable runs while the components of the whole subtree are still undestroyed.
    scene.EndFrame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.disable", "c.disable", "p.destroy", "c.destroy"}));
}

TEST_F(SceneLifecycle, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject* go = scene.CreateObject("go");
    // The object is inactive before it gets its component, so AddComponent() must hold back
    // OnCreate as well as OnEnable; activation then runs the two in that order.
    go->SetActive(false);
    go->AddComponent<Probe>("a");
    EXPECT_TRUE(gLog.empty());
    go->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.create", "a.enable"}));
}

TEST_F(SceneLifecycle, TemplateBuildDefersCreationUntilBuilt) {
    // Needy is added before the Probe it looks for. If OnCreate ran inside AddComponent(), as it
    // does on a plain active object, the lookup would find nothing and sibling would stay null.
    Template t{"thing", [](GameObject& root) {
                   root.AddComponent<Needy>();
                   root.AddComponent<Probe>("late");
               }};
    GameObject* go = scene.Instantiate(t);
    ASSERT_NE(go->GetComponent<Needy>()->sibling, nullptr);
    EXPECT_EQ(go->Name(), "thing");
}

// A Ref must notice the end of its target by itself: nothing here resets ref or goRef. Tick()
// leaves the doomed object in place, and EndFrame() is the point after which both read as empty.
TEST_F(SceneLifecycle, RefReadsEmptyAfterTheFrame) {
    GameObject* go = scene.CreateObject("piece");
    Probe* p = go->AddComponent<Probe>("x");
    Ref<Probe> ref = p;
    Ref<GameObject> goRef = go;
    scene.Destroy(go);
    scene.Tick(1 / 60.f);
    EXPECT_TRUE(ref); // still there during the frame
    scene.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycle, DestroyingAComponentOfAnObjectThatIsGoingIsSafe) {
    struct Killer : Component {
        Component* victim = nullptr;
        void OnDestroy() override { scene().Destroy(victim); } // the victim's object dies in the same pass
    };
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    // The victim sits on another object. Both objects are queued before EndFrame(), so
    // Killer::OnDestroy asks for the destruction of a component whose object is already on its way
    // out.
    a->AddComponent<Killer>()->victim = b->AddComponent<Probe>("b");
    scene.Destroy(a);
    scene.Destroy(b);
    scene.EndFrame(); // ASan: no use after free in the next destroy round
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // The probe is doomed twice, through its object and through Killer, but its OnDestroy must run
    // exactly once.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.destroy"), 1);
}

TEST_F(SceneLifecycle, ComponentAddedMidFrameStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // The flag keeps the second tick from adding another probe, whose create and enable
            // entries would spoil the second comparison.
            if (!done) gameObject()->AddComponent<Probe>("late");
            done = true;
        }
        bool done = false;
    };
    scene.CreateObject("go")->AddComponent<Spawner>();
    scene.Tick(1 / 60.f);
    // Creation and enabling happen at once, inside the running update pass; start and update wait
    // for the next tick. Spawner logs nothing itself, so the log holds the new probe's entries
    // alone.
    EXPECT_EQ(gLog, (std::vector<std::string>{"late.create", "late.enable"}));
    gLog.clear();
    scene.Tick(1 / 60.f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"late.start", "late.update"}));
}

TEST_F(SceneLifecycle, ComponentParkedBeforeItsStartStartsWhenActiveAgainInItsPlace) {
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Probe>("a");
    a->SetActive(false); // enabled, then inactive before its first frame: it waits
    Probe* b = scene.CreateObject("b")->AddComponent<Probe>("b");
    b->SetEnabled(false); // disabled before its start: waits too
    for (int i = 0; i < 3; ++i)
        scene.Tick(1 / 60.f);
    // Neither may start while it waits. The sum is zero just when both counts are, as a count
    // cannot be negative.
    EXPECT_EQ(
        std::count(gLog.begin(), gLog.end(), "a.start") + std::count(gLog.begin(), gLog.end(), "b.start"), 0);

    // Woken in the same frame as a newer one: the older starts first, as it was queued first
    scene.CreateObject("c")->AddComponent<Probe>("c");
    a->SetActive(true);
    gLog.clear();
    scene.Tick(1 / 60.f);
    // b is absent because it is still disabled. The start queue kept a's place through the three
    // idle ticks, so a comes before the newly made c.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.start", "c.start", "a.update", "c.update"}));

    // Woken by another's start: starts in that same pass
    struct Waker : Component {
        Component* sleeper = nullptr;
        void OnStart() override { sleeper->SetEnabled(true); }
    };
    // sleeper is filled in after AddComponent() returns. That is early enough, because OnStart
    // waits for the next tick.
    scene.CreateObject("w")->AddComponent<Waker>()->sleeper = b;
    gLog.clear();
    scene.Tick(1 / 60.f);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.start"), 1);
    // Being woken during the start pass is also early enough for the update pass of the same tick.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.update"), 1);
}

TEST_F(SceneLifecycle, ExecutionOrderRunsLowerFirst) {
    struct Ordered : Probe {
        // Set in the constructor, so the order is already in place when the scene first gets to
        // see the component.
        Ordered(std::string n, int order) : Probe(std::move(n)) { executionOrder = order; }
    };
    // The object with the higher order is made first, so an update pass that merely followed
    // creation order would give a before b and fail.
    scene.CreateObject("a")->AddComponent<Ordered>("a", 10);
    scene.CreateObject("b")->AddComponent<Ordered>("b", -1000);
    gLog.clear();
    scene.Tick(1 / 60.f);
    // The tick logs starts as well; they are filtered out because the test makes a claim about
    // updates alone.
    std::vector<std::string> updates;
    for (auto& l : gLog)
        if (l.ends_with(".update")) updates.push_back(l);
    EXPECT_EQ(updates, (std::vector<std::string>{"b.update", "a.update"}));
}

TEST_F(SceneLifecycle, FixedStepsFollowTheAccumulator) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside FixedUpdate the delta time is the fixed step of 0.02 s, not the 1/60 s given
            // to Tick().
            EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
        }
    };
    auto* c = scene.CreateObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i)
        scene.Tick(1 / 60.f); // one second
    // One second in steps of 0.02 s makes 50 steps. The sum of sixty rounded 1/60 values may fall
    // just short of or past the last step, hence the tolerance of one.
    EXPECT_NEAR(c->steps, 50, 1);
}

TEST(Event, SubscriberThatUnsubscribesWhileRaised) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference, so that a handler can
    // disconnect itself and others while the event is being raised.
    Connection a, b, c;
    a = ev.Subscribe([&](int) {
        calls.push_back("a");
        a.Disconnect();
        b.Disconnect(); // removing a later one: it is not called
    });
    b = ev.Subscribe([&](int) { calls.push_back("b"); });
    c = ev.Subscribe([&](int) {
        // The returned Connection is dropped, yet "new" is called by the next Raise(): letting go
        // of a handle does not end the subscription.
        calls.push_back("c");
        (void)ev.Subscribe([&](int) { calls.push_back("new"); }); // first called next time
    });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    // This time c subscribes a second "new", which again has to wait, so "new" appears once and
    // not twice.
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "new"}));
    EXPECT_FALSE(a.IsConnected());
}

TEST(Event, ConnectionOutlivesEvent) {
    Connection c;
    {
        Event<> ev;
        // The event dies at the closing brace while c still holds its connection, so the handle
        // must be able to tell that its event is gone.
        c = ev.Subscribe([] {});
    }
    c.Disconnect(); // must not crash
    EXPECT_FALSE(c.IsConnected());
}

TEST(TransformTest, ReparentKeepsWorldPoseAndEulerOrder) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetPosition({5, 0, 0});
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(glm::distance(b->transform().Position(), glm::vec3(5, 0, 0)), 0, 1e-4);
    // The world scale stays 1 below a parent scaled by 2, so reparenting must have turned b's
    // local scale into 0.5.
    EXPECT_NEAR(b->transform().LossyScale().x, 1, 1e-5);
    // Euler angles are applied z, then x, then y.
    glm::quat q = Transform::QuatFromEuler({30, 40, 50});
    glm::quat expect = glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0)) *
                       glm::angleAxis(glm::radians(50.f), glm::vec3(0, 0, 1));
    // q and -q are the same rotation, so the sign of the dot product is ignored; an absolute value
    // of 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(q, expect)), 1, 1e-5);
    glm::vec3 e = Transform::EulerOf(q);
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
    // Forward of a 90° yaw points along +x.
    EXPECT_NEAR(glm::distance(a->transform().Forward(), glm::vec3(1, 0, 0)), 0, 1e-5);
}

TEST(TransformTest, WorldRotationFollowsAncestorsAfterItWasRead) {
    Scene scene;
    Transform& a = scene.CreateObject("a")->transform();
    Transform& b = scene.CreateObject("b", &a)->transform();
    Transform& c = scene.CreateObject("c", &b)->transform();
    c.SetLocalEulerAngles({0, 30, 0});
    // Every rotation in this test turns about y alone, so the world yaw is simply the sum of the
    // local yaws up the chain.
    const auto yawOf = [](const Transform& t) { return t.EulerAngles().y; };
    EXPECT_NEAR(yawOf(c), 30, 1e-3); // read once, so the world rotation is cached
    a.SetLocalEulerAngles({0, 20, 0});
    EXPECT_NEAR(yawOf(c), 50, 1e-3);
    // Sets a world rotation: below a's 20, b needs a local yaw of 80 to face 100, and c's own 30
    // on top makes 130.
    b.SetRotation(Transform::QuatFromEuler({0, 100, 0})); // world: b's local becomes 80
    EXPECT_NEAR(yawOf(c), 130, 1e-3);
    // Keeping the world pose turns the 130 into c's local yaw, so resetting a afterwards must
    // leave c alone.
    c.SetParent(nullptr, true);
    a.SetLocalEulerAngles({0, 0, 0});
    EXPECT_NEAR(yawOf(c), 130, 1e-3); // no longer below a
    c.SetParent(&a, false);
    EXPECT_NEAR(yawOf(c), 130, 1e-3); // keeps its local rotation under an unrotated parent
    a.SetLocalEulerAngles({0, 10, 0});
    EXPECT_NEAR(yawOf(c), 140, 1e-3);
}

TEST(TransformTest, APositionReadBeforeTheMatrixHasItsBitsExactly) {
    // Position() of a changed transform skips the full matrix; it must give the matrix's own bits,
    // signed zeros included, or runs stop repeating
    Scene scene;
    Transform& a = scene.CreateObject("a")->transform();
    Transform& b = scene.CreateObject("b", &a)->transform();
    Transform& c = scene.CreateObject("c", &b)->transform();
    // The fixed seed makes a failing case number come back on the next run with the same standard
    // library.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-3.f, 3.f);
    // Values that bring out differences in the arithmetic: adding 0 and -0 loses a sign, and
    // mixing 1e-30 with 5e3 shows a changed order of rounding. One pick in four comes from here.
    const float specials[] = {0.f, -0.f, 1.f, -1.f, 1e-30f, 5e3f};
    const auto pick = [&] {
        const unsigned r = random() % 4;
        return r == 0 ? specials[random() % 6] : any(random);
    };
    const auto vec = [&] { return glm::vec3(pick(), pick(), pick()); };
    for (int i = 0; i < 3000; ++i) {
        Transform& t = i % 3 == 0 ? a : (i % 3 == 1 ? b : c);
        t.SetLocalPosition(vec());
        const glm::quat q(pick(), pick(), pick(), pick());
        // Skips quaternions too close to zero to describe a rotation, such as four zeros picked
        // from the specials.
        if (glm::dot(q, q) > 1e-6f) t.SetLocalRotation(q);
        if (random() % 2) t.SetLocalScale(vec());
        Transform* reads[] = {&a, &b, &c}; // in any order: each read may find it changed
        std::shuffle(std::begin(reads), std::end(reads), random);
        for (Transform* read : reads) {
            // Position() has to be read before the matrix. The other way round, LocalToWorld()
            // could bring the matrix up to date and the shorter path would go untested.
            const glm::vec3 fast = read->Position();
            const glm::vec3 full(read->LocalToWorld()[3]);
            // Compares bytes because == takes 0 and -0 for equal and so would let a lost sign
            // through.
            ASSERT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << "case " << i;
        }
    }
}

TEST(TransformTest, PlacingInWorldSpaceFollowsAMovedAncestor) {
    Scene scene;
    Transform& a = scene.CreateObject("a")->transform();
    Transform& b = scene.CreateObject("b", &a)->transform();
    Transform& c = scene.CreateObject("c", &b)->transform();
    b.SetLocalEulerAngles({0, 90, 0});
    c.SetPosition({1, 2, 3});
    EXPECT_NEAR(glm::distance(c.Position(), glm::vec3(1, 2, 3)), 0, 1e-5);
    // With a moved and doubled in size, c is carried to (10, 0, 0) + 2 * (1, 2, 3) = (12, 4, 6).
    // If the next SetPosition() used b's old inverse, it would compute the same local position as
    // before and leave c there.
    a.SetPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 2});
    c.SetPosition({1, 2, 3}); // b's world inverse changed with a
    EXPECT_NEAR(glm::distance(c.Position(), glm::vec3(1, 2, 3)), 0, 1e-5);
    c.SetPositionAndRotation({4, 5, 6}, Transform::QuatFromEuler({0, 30, 0}));
    EXPECT_NEAR(glm::distance(c.Position(), glm::vec3(4, 5, 6)), 0, 1e-5);
    EXPECT_NEAR(c.EulerAngles().y, 30, 1e-3);
}

// Recomputes a transform's world pose from the local poses alone, as the cache would.
glm::mat4 FreshLocalToWorld(const Transform& t) {
    // The results are compared bit for bit, so the grouping counts: (translation * rotation) *
    // scale, then parent * local. Another grouping is equal on paper but may round differently.
    const glm::mat4 local = glm::translate(glm::mat4(1.f), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.f), t.LocalScale());
    return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}
// A plain product of the local scales, component by component; rotations in between are not taken
// into account.
glm::vec3 FreshScale(const Transform& t) {
    return t.Parent() ? FreshScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
// Normalized at each level below the root, while the root's own rotation is passed on as it is.
// The bitwise comparison depends on both.
glm::quat FreshRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(FreshRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}

TEST(TransformTest, CachedPosesMatchAFreshComputationWhateverWasReadBefore) {
    // Marking stops below a transform that already waits: any stale cache under it shows here
    Scene scene;
    std::vector<Transform*> ts{&scene.CreateObject("root")->transform()};
    std::mt19937 random(3);
    // Objects 1 to 4 each hang below the one before, giving the chain 0-1-2-3-4; objects 5, 6 and
    // 7 all become children of 2.
    for (int i = 1; i < 8; ++i) // a chain with a side branch
        ts.push_back(&scene.CreateObject("t", ts[size_t(i < 5 ? i - 1 : 2)])->transform());
    std::uniform_real_distribution<float> any(-2.f, 2.f);
    for (int step = 0; step < 4000; ++step) {
        Transform& t = *ts[random() % ts.size()];
        // Half of the draws write and half read, so several writes often pile up before a cache is
        // looked at.
        switch (random() % 8) {
        case 0:
            t.SetLocalPosition({any(random), any(random), any(random)});
            break;
        case 1:
            t.SetLocalRotation(Transform::QuatFromEuler({any(random) * 90, any(random) * 90, 0}));
            break;
        case 2:
            // Keeps the x and z scales between 0.5 and 1.5. A scale of zero would leave a matrix
            // without an inverse, which the default case needs.
            t.SetLocalScale({1 + any(random) / 4, 1, 1 - any(random) / 4});
            break;
        case 3:
            // Unlike the local setters, this one depends on the poses above t, so an outdated
            // cache there would end up in the local position.
            t.SetPosition({any(random), any(random), any(random)});
            break;
        case 4: { // reads one cache at a time, so the others may stay out of date
            const glm::mat4 m = t.LocalToWorld(), fresh = FreshLocalToWorld(t);
            ASSERT_EQ(std::memcmp(&m, &fresh, sizeof m), 0) << "step " << step;
            break;
        }
        case 5: {
            const glm::quat q = t.Rotation(), fresh = FreshRotation(t);
            ASSERT_EQ(std::memcmp(&q, &fresh, sizeof q), 0) << "step " << step;
            break;
        }
        case 6: {
            const glm::vec3 v = t.LossyScale(), fresh = FreshScale(t);
            ASSERT_EQ(std::memcmp(&v, &fresh, sizeof v), 0) << "step " << step;
            break;
        }
        default: {
            // WorldToLocal() must match glm::inverse of the whole world matrix to the bit, so
            // building it from inverted parts could fail here.
            const glm::mat4 m = t.WorldToLocal(), fresh = glm::inverse(FreshLocalToWorld(t));
            ASSERT_EQ(std::memcmp(&m, &fresh, sizeof m), 0) << "step " << step;
            break;
        }
        }
    }
}

struct CountingWatcher : TransformWatcher {
    int told = 0;
    void TransformChanged() override { ++told; }
};

TEST(TransformTest, VersionsAndWatchersFollowEveryAncestorAlsoAfterReparenting) {
    Scene scene;
    Transform& a = scene.CreateObject("a")->transform();
    Transform& b = scene.CreateObject("b", &a)->transform();
    Transform& c = scene.CreateObject("c", &b)->transform();
    Transform& d = scene.CreateObject("d")->transform();
    CountingWatcher w;
    c.Watch(&w);
    // Nudges one transform and reports whether c's version moved and how often the watcher was
    // told. Both are taken as differences, so calls made between two uses, such as the reparenting
    // below, do not count.
    const auto changes = [&](Transform& moved) {
        const uint64_t v = c.Version();
        const int told = w.told;
        moved.SetLocalPosition(moved.LocalPosition() + glm::vec3(1, 0, 0));
        return std::pair(c.Version() != v, w.told - told);
    };
    EXPECT_EQ(changes(a), std::pair(true, 1));
    (void)c.Position();
    EXPECT_EQ(changes(b), std::pair(true, 1));
    EXPECT_EQ(changes(a), std::pair(true, 1)); // c still waits from the last change: told again
    b.SetParent(&d);
    EXPECT_EQ(changes(d), std::pair(true, 1));
    // After the reparenting a is no longer above c, so moving it must not reach the watcher.
    EXPECT_EQ(changes(a).second, 0);
    c.Unwatch(&w);
    // Versions do not depend on watchers: c's still moves with d once nobody is told.
    EXPECT_EQ(changes(d), std::pair(true, 0));
}

} // namespace
