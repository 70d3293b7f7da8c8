/*
 * Drives VirtualViewSystem through a real Scene: views compete by priority, and the system moves
 * the one real camera to the winner. Live answers at once which view wins, while Applied and the
 * camera follow when a frame runs. The first view is cut to, and later switches blend position,
 * rotation and field of view over blendTime. Tests therefore run a frame to settle on a first view
 * before they change a priority and count frames.
 */
#include "platform/camera/VirtualViewSystem.h"
#include "TestState.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualView.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float Dt = 1.f / 64.f; // exact in binary: 32 frames are exactly the default 0.5 s blend

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Angle between two rotations, degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

struct VirtualViews : ::testing::Test {
    VirtualViews() {
        ResetProcessState();
        GameObject* go = scene.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60.f;
        system = &VirtualViewSystem::Of(scene);
        // The system is fetched per scene and only writes to the camera assigned here; the views
        // themselves never touch it.
        system->camera = cam;
    }

    // Views are enabled in the order they are made, so among equal priorities the one made last
    // starts out live.
    VirtualView* MakeView(std::string name, glm::vec3 position, glm::vec3 euler, int priority = 0) {
        GameObject* go = scene.CreateObject(std::move(name));
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto* view = go->AddComponent<VirtualView>();
        view->SetPriority(priority);
        return view;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene.Tick(Dt);
            scene.EndFrame();
        }
    }

    Scene scene;
    Camera* cam = nullptr;
    VirtualViewSystem* system = nullptr;
};

TEST_F(VirtualViews, HighestPriorityIsLiveAndTiesGoToTheLatestEnabledOrRaised) {
    VirtualView* a = MakeView("A", {0, 0, 0}, {0, 0, 0});
    VirtualView* b = MakeView("B", {1, 0, 0}, {0, 0, 0});
    VirtualView* c = MakeView("C", {2, 0, 0}, {0, 0, 0});
    const std::vector<VirtualView*> views{a, b, c};

    enum Op { Priority, Disable, Enable, Deactivate, Activate };
    // The steps build on each other, so moving or removing one changes what the later ones expect.
    // The value matters only for Priority; the other operations ignore it. A view keeps its
    // priority while disabled, which is why B returns with 5.
    struct Step {
        int view;
        Op op;
        int value;
        int live; // -1: none
        const char* why;
    };
    const Step steps[] = {
        {2, Priority, 0, 2, "all at 0: C was enabled last"},
        {0, Priority, 5, 0, "raise A above the others"},
        {1, Priority, 5, 1, "B ties A and was raised later"},
        {1, Priority, 1, 0, "lowering B hands back to A"},
        {0, Priority, 5, 0, "setting the same priority is no raise"},
        {1, Priority, 5, 1, "B raised to the tie again"},
        {0, Priority, 5, 1, "A set to its own value does not take the tie"},
        {0, Disable, 0, 1, "a disabled view is never live"},
        {1, Disable, 0, 2, "B gone too: C is the only one"},
        {0, Enable, 0, 0, "A back with 5"},
        {0, Priority, 4, 0, "A lowered to 4 still beats C at 0"},
        {2, Priority, 4, 2, "C raised to the tie"},
        {1, Enable, 0, 1, "B enabled with 5"},
        {1, Deactivate, 0, 2, "an inactive object's view drops out"},
        {1, Activate, 0, 1, "re-activated"},
        {0, Priority, 4, 1, "lowering everyone else keeps the live view"},
        {1, Priority, 4, 1, "lowering the live one to the tie keeps it (it was raised last)"},
        {0, Disable, 0, 1, ""},
        {1, Disable, 0, 2, ""},
        {2, Disable, 0, -1, "none enabled"},
    };
    for (const Step& s : steps) {
        VirtualView* v = views[static_cast<size_t>(s.view)];
        switch (s.op) {
        case Priority:
            v->SetPriority(s.value);
            break;
        case Disable:
            v->SetEnabled(false);
            break;
        case Enable:
            v->SetEnabled(true);
            break;
        case Deactivate:
            v->gameObject()->SetActive(false);
            break;
        case Activate:
            v->gameObject()->SetActive(true);
            break;
        }
        VirtualView* expected = s.live < 0 ? nullptr : views[static_cast<size_t>(s.live)];
        // Checked before the frame runs, because the choice of the live view must not wait for an
        // update. Applied may lag until the frame, and then names the new view even though the
        // blend to it has just begun.
        EXPECT_EQ(system->Live(), expected) << s.why;
        Frame();
        EXPECT_EQ(system->Applied(), expected) << s.why;
    }
}

TEST_F(VirtualViews, DestroyedLiveViewHandsOver) {
    VirtualView* a = MakeView("A", {0, 0, 0}, {0, 0, 0}, 1);
    VirtualView* b = MakeView("B", {5, 0, 0}, {0, 0, 0}, 2);
    Frame();
    ASSERT_EQ(system->Applied(), b);
    std::vector<std::pair<VirtualView*, VirtualView*>> changes;
    // Subscribed after the first frame, so the initial switch to B isn't recorded and exactly one
    // change remains to be seen.
    auto c = system->OnLiveChanged.Subscribe([&](VirtualView* from, VirtualView* to) {
        changes.push_back({from, to});
    });
    scene.Destroy(b->gameObject());
    Frame(2);
    EXPECT_EQ(system->Live(), a);
    EXPECT_EQ(system->Applied(), a);
    ASSERT_EQ(changes.size(), 1u);
    // Only the incoming view is compared; the outgoing one has been destroyed by now.
    EXPECT_EQ(changes[0].second, a);
    // The handler holds a reference to the local vector, so it has to be disconnected before that
    // vector goes out of scope.
    c.Disconnect();
}

TEST_F(VirtualViews, FirstViewIsCutToThenSwitchesBlendEasedOverTheBlendTime) {
    // Far from both views, so a blend that wrongly started at the camera's old place would miss
    // the origin after one frame.
    cam->transform().SetPosition({-50, 0, 0});
    VirtualView* a = MakeView("A", {0, 0, 0}, {0, 0, 0}, 1);
    VirtualView* b = MakeView("B", {10, 4, -2}, {0, 90, 0});
    b->fieldOfView = 40.f;
    Frame();
    ExpectNear(cam->transform().Position(), {0, 0, 0}); // nothing to blend from
    EXPECT_FALSE(system->IsBlending());

    b->SetPriority(2);
    const glm::vec3 from{0, 0, 0}, to{10, 4, -2};
    const glm::quat fromRot = a->transform().Rotation(), toRot = b->transform().Rotation();

    Frame(8); // a quarter of the time: eased in, so less than a quarter of the way
    // With the sine ease a quarter of the time gives (1 - cos 45°) / 2, about 0.146 of the way; a
    // linear blend would give 0.25 and fail.
    const float quarter = glm::length(cam->transform().Position() - from) / glm::length(to - from);
    EXPECT_GT(quarter, 0.05f);
    EXPECT_LT(quarter, 0.2f);

    Frame(8); // half the time: half the way, half the turn, half the lens change
    // The ease is symmetric, so its midpoint is exact: position (5, 2, -1), 45 of the 90 degrees,
    // and 50 between the lenses of 60 and 40.
    ExpectNear(cam->transform().Position(), (from + to) * 0.5f);
    EXPECT_NEAR(AngleBetween(fromRot, cam->transform().Rotation()), 45.f, 0.1f);
    EXPECT_NEAR(cam->fieldOfView, 50.f, 1e-3f);
    EXPECT_TRUE(system->IsBlending());
    EXPECT_NEAR(system->BlendProgress(), 0.5f, 1e-6f);

    Frame(16);
    ExpectNear(cam->transform().Position(), to, 1e-5f);
    EXPECT_NEAR(AngleBetween(toRot, cam->transform().Rotation()), 0.f, 0.05f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.f);
    EXPECT_FALSE(system->IsBlending());

    // Back to A, which sets no lens: the camera's own 60 returns.
    a->SetPriority(3);
    Frame(32);
    ExpectNear(cam->transform().Position(), from, 1e-5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f);
}

TEST_F(VirtualViews, InterruptedBlendContinuesFromTheBlendedPose) {
    MakeView("A", {0, 0, 0}, {0, 0, 0}, 1);
    VirtualView* b = MakeView("B", {10, 0, 0}, {0, 0, 0});
    VirtualView* c = MakeView("C", {0, 10, 0}, {0, 0, 0});
    Frame();
    b->SetPriority(2);
    Frame(16);
    const glm::vec3 midway = cam->transform().Position();
    ExpectNear(midway, {5, 0, 0});

    c->SetPriority(3);
    Frame();
    // One frame into a fresh blend from where the camera stood: no jump back to A or on to B.
    const float eased = Evaluate(Ease::InOutSine, Dt / system->blendTime);
    ExpectNear(cam->transform().Position(), midway + (glm::vec3(0, 10, 0) - midway) * eased, 1e-4f);
    // The interrupting blend gets the full 32 frames of its own, counted from the interruption.
    Frame(31);
    ExpectNear(cam->transform().Position(), {0, 10, 0}, 1e-5f);
}

TEST_F(VirtualViews, CameraTracksTheLiveViewsFinalPoseOfTheFrame) {
    // Moves its view in LateUpdate, as a follow rig would.
    struct LateMover : Component {
        void LateUpdate() override { transform().Translate({1, 0, 0}); }
    };
    VirtualView* a = MakeView("A", {0, 0, 0}, {0, 0, 0}, 1);
    a->gameObject()->AddComponent<LateMover>();
    Frame(3);
    ExpectNear(cam->transform().Position(), a->transform().Position());
    // The view moves 1 unit in each LateUpdate. A camera updated before that would trail by one
    // frame and stand at 2.
    ExpectNear(cam->transform().Position(), {3, 0, 0});
}

TEST_F(VirtualViews, BlendClock) {
    struct Case {
        float blendTime;
        float timeScale;
        bool unscaled;
        int framesToArrive; // -1: not after 64 frames
    };
    // Frames to arrive are the blend time times 64, divided by the time scale: 0.5 s at half speed
    // takes 64. At scale 0 the blend never advances unless it runs on unscaled time, which ignores
    // the scale.
    const Case cases[] = {
        {0.5f, 1.f, false, 32},  {0.f, 1.f, false, 1},   {0.25f, 1.f, false, 16},
        {0.5f, 0.5f, false, 64}, {0.5f, 0.f, false, -1}, {0.5f, 0.f, true, 32},
    };
    MakeView("A", {0, 0, 0}, {0, 0, 0}, 1);
    VirtualView* b = MakeView("B", {8, 0, 0}, {0, 0, 0});
    // Starts above A's priority of 1 and grows with each case, so B always wins when raised.
    int next = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "blend " << k.blendTime << " scale " << k.timeScale << " unscaled " << k.unscaled);
        // Must come before the settling frames: a scale of 0 left by the previous case would
        // freeze the blend back to A. The 200 frames are over 3 s, longer than any blend time
        // used.
        Time::SetTimeScale(1.f);
        b->SetPriority(0); // back to A and settle there
        Frame(200);
        ASSERT_NEAR(cam->transform().Position().x, 0.f, 1e-5f);

        system->blendTime = k.blendTime;
        system->unscaledTime = k.unscaled;
        Time::SetTimeScale(k.timeScale);
        b->SetPriority(next++);
        const int frames = k.framesToArrive < 0 ? 64 : k.framesToArrive;
        // Stopping one frame short shows that the blend doesn't arrive early. In the slowest case,
        // 63 of 64 frames leave B about 0.005 away, still more than the 0.001 margin.
        Frame(frames - 1);
        if (k.framesToArrive != 1) {
            EXPECT_LT(cam->transform().Position().x, 8.f - 1e-3f);
        }
        Frame();
        const float arrived = k.framesToArrive < 0 ? 0.f : 8.f;
        EXPECT_NEAR(cam->transform().Position().x, arrived, 1e-5f);
    }
    // The time scale belongs to the process, not the scene, and the last case leaves it at 0.
    Time::SetTimeScale(1.f);
}

} // namespace
