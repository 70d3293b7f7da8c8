/*
 * Drives the camera code in a small scene, from the controller that picks a virtual camera to the
 * agent on the main camera and the billboards that face it. Selection works through priorities:
 * the chosen virtual camera gets 8, the registered others 4, and the view system moves the main
 * camera to the live view. The agent tests cover pointer rays, plane points and the follow, which
 * gives way to a live view. Results that depend on per-frame work are read after Frame(), and the
 * view system needs its camera assigned before a selection can move anything.
 */
#include "input/CameraController.h"
#include "../e2e/Play.h"
#include "TestState.h"
#include "input/CameraAgent.h"
#include "input/InputController.h"
#include "input/LookAsCamera.h"
#include "input/LookAtCamera.h"
#include "input/VirtualCamera.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualView.h"
#include "platform/camera/VirtualViewSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The process state is reset before the controller is created, and the controller exists before
// any virtual camera, since those register with it as they are created.
struct CameraRig : ::testing::Test {
    CameraRig() {
        ResetProcessState();
        controller = scene.CreateObject("CameraController")->AddComponent<CameraController>();
    }

    // The view is added along with the camera inside one build scope; a virtual camera without a
    // view has nowhere to keep its priority and reports 0.
    VirtualCamera* MakeVirtualCamera(std::string name, glm::vec3 position) {
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject(std::move(name));
        go->transform().SetPosition(position);
        go->AddComponent<VirtualView>();
        return go->AddComponent<VirtualCamera>();
    }

    // Results follow the order of the argument, not the order of registration.
    std::vector<int> Priorities(const std::vector<VirtualCamera*>& cams) const {
        std::vector<int> out;
        for (VirtualCamera* c : cams)
            out.push_back(c->Priority());
        return out;
    }

    // A step of 1/64 s is exact in binary, so 32 frames add up to half a second with no rounding.
    void Frame(int n = 1) { play::Frames(scene, n, 1.f / 64.f); }

    Scene scene;
    CameraController* controller = nullptr;
};

TEST_F(CameraRig, SelectingAStationLowersTheOthers) {
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {1, 0, 0});
    VirtualCamera* c = MakeVirtualCamera("C", {2, 0, 0});
    ASSERT_EQ(controller->virtualCameras.size(), 3u);

    controller->SelectVirtualCamera(a);
    controller->SelectVirtualCamera(b);
    EXPECT_EQ(Priorities({a, b, c}), (std::vector<int>{4, 8, 4}));

    // Not registered: raised all the same, while every registered one drops.
    VirtualCamera* stray = MakeVirtualCamera("Stray", {3, 0, 0});
    // Cameras register at the end of the list, so this takes out the stray one just made.
    controller->virtualCameras.pop_back();
    controller->SelectVirtualCamera(stray);
    EXPECT_EQ(Priorities({a, b, c, stray}), (std::vector<int>{4, 4, 4, 8}));
}

// An index past either end raises nobody but still lowers everyone: with three cameras, 3 and -1
// both leave 4, 4, 4.
TEST_F(CameraRig, SelectByIndex) {
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {1, 0, 0});
    VirtualCamera* c = MakeVirtualCamera("C", {2, 0, 0});
    struct Case {
        int index;
        std::vector<int> priorities;
    };
    const Case cases[] = {
        {0, {8, 4, 4}}, {2, {4, 4, 8}}, {1, {4, 8, 4}}, {3, {4, 4, 4}}, {-1, {4, 4, 4}},
    };
    for (const Case& k : cases) {
        controller->SelectVirtualCamera(k.index);
        EXPECT_EQ(Priorities({a, b, c}), k.priorities) << "index " << k.index;
    }
}

TEST_F(CameraRig, SelectionMovesTheMainCameraAndAnOutOfRangeIndexKeepsTheView) {
    GameObject* camGo = scene.CreateObject("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    VirtualViewSystem::Of(scene).camera = cam;
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    MakeVirtualCamera("B", {6, 0, 0});
    controller->SelectVirtualCamera(1);
    // The first view goes live without a blend, so one frame is enough to reach x = 6. Later
    // changes blend, hence the 32 frames below.
    Frame();
    EXPECT_FLOAT_EQ(camGo->transform().Position().x, 6.f);

    controller->SelectVirtualCamera(a);
    Frame(32);
    EXPECT_FLOAT_EQ(camGo->transform().Position().x, 0.f);

    controller->SelectVirtualCamera(7); // everyone at 4: the view last raised stays live
    Frame(32);
    EXPECT_FLOAT_EQ(camGo->transform().Position().x, 0.f);
}

TEST_F(CameraRig, VirtualCameraWithoutControllerOrViewIsHarmless) {
    // Destroyed at once, not at the end of the frame, so that Instance is already null when the
    // lone camera is created.
    controller->gameObject()->scene().DestroyImmediate(controller->gameObject());
    ASSERT_EQ(CameraController::Instance, nullptr);
    VirtualCamera* lone = scene.CreateObject("Lone")->AddComponent<VirtualCamera>();
    lone->SetPriority(8);
    EXPECT_EQ(lone->Priority(), 0);
}

// ---- CameraAgent ----

struct Agent : CameraRig {
    // Everything is set inside one build scope, so the agent has its Camera beside it and its
    // depth mode chosen before the scope closes. The camera starts at the origin without rotation,
    // looking along +z, which the expected positions below rely on.
    Agent() {
        Scene::BuildScope build(scene);
        camGo = scene.CreateObject("Main Camera");
        camGo->transform().SetPosition({0, 0, 0});
        camGo->AddComponent<Camera>();
        agent = camGo->AddComponent<CameraAgent>();
        agent->depthTextureMode = DepthTextureMode::Depth;
        controller->camera = agent;
        targetGo = scene.CreateObject("Target");
    }
    GameObject* camGo = nullptr;
    CameraAgent* agent = nullptr;
    GameObject* targetGo = nullptr;
};

TEST_F(Agent, CreationFindsTheCameraAndAppliesItsSettings) {
    ASSERT_NE(agent->Camera(), nullptr);
    EXPECT_EQ(agent->Camera()->depthTextureMode, DepthTextureMode::Depth);
    EXPECT_TRUE(agent->IsActive());
    EXPECT_EQ(controller->Camera(), agent);
}

// A plane ahead gives the true crossing point. One 5 behind gives the point 5 ahead, as the
// distance is used without its sign, while one only 0.5 behind gives the origin, as does a plane
// the ray never meets.
TEST_F(Agent, PlanePointAheadBehindAndParallel) {
    camGo->transform().SetEulerAngles({20, 30, 0}); // any direction will do
    const glm::vec2 pointer{300, 1400};
    const Ray r = agent->GetScreenPointRay(pointer);
    struct Case {
        const char* what;
        Plane plane;
        glm::vec3 expected;
    };
    // At right angles to the ray, so a plane with this normal runs along it. The plane is also
    // shifted by one unit of it, so that the ray does not lie in the plane.
    const glm::vec3 side = glm::normalize(glm::cross(r.direction, glm::vec3(0, 1, 0)));
    const Case cases[] = {
        {"3 ahead", Plane::FromNormalAndPoint(r.direction, r.GetPoint(3)), r.GetPoint(3)},
        {"5 behind mirrors ahead", Plane::FromNormalAndPoint(r.direction, r.GetPoint(-5)), r.GetPoint(5)},
        {"0.5 behind", Plane::FromNormalAndPoint(r.direction, r.GetPoint(-0.5f)), {0, 0, 0}},
        {"parallel", Plane::FromNormalAndPoint(side, r.GetPoint(2) + side), {0, 0, 0}},
    };
    for (const Case& k : cases) {
        const glm::vec3 p = agent->GetPlanePoint(k.plane, pointer);
        EXPECT_NEAR(glm::distance(p, k.expected), 0.f, 1e-3f) << k.what;
    }
}

// With the camera 10 above the ground and looking straight down, the touch in the middle of the
// screen must hit the ground right below the camera, at (2, 0, 3).
TEST_F(Agent, PointerRayAndGroundPointUseThePointer) {
    scene.CreateObject("Input")->AddComponent<InputController>();
    camGo->transform().SetPosition({2, 10, 3});
    camGo->transform().SetEulerAngles({90, 0, 0}); // straight down
    // The first touch is the pointer, whatever the mouse does.
    Input::QueueMouseMove(0, 0);
    Input::QueueTouch(0, TouchPhase::Began, 540, 960);
    // Queued input counts only once a frame begins, so this must come before the pointer is read.
    Input::BeginFrame();
    const glm::vec3 ground = agent->GetGroundPlanePoint();
    EXPECT_NEAR(glm::distance(ground, glm::vec3(2, 0, 3)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(agent->GetScreenPointerRay().direction, glm::vec3(0, -1, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(agent->GetScreenCenterRay().direction, glm::vec3(0, -1, 0)), 0.f, 1e-4f);
    // Screen and world round trip at depth 10 lands on the ground.
    const glm::vec3 world = agent->GetScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(glm::distance(world, glm::vec3(2, 0, 3)), 0.f, 1e-3f);
    EXPECT_NEAR(agent->GetWorldToScreenPoint({2, 0, 3}).y, 960.f, 1e-2f);
}

TEST_F(Agent, VisibilityOfBoxes) {
    EXPECT_TRUE(agent->IsVisible(Bounds{{0, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(agent->IsVisible(Bounds{{0, 0, -10}, {1, 1, 1}}));
}

// The limit is on the squared distance to target plus offset, here (0, 0, -5): 0.31 off gives
// 0.096 and passes, 0.33 off gives 0.109 and fails.
TEST_F(Agent, OnTargetWithinATenthSquared) {
    EXPECT_FALSE(agent->IsOnTarget()); // no target
    agent->SetTarget(&targetGo->transform());
    agent->positionOffset = {0, 0, -5};
    struct Case {
        glm::vec3 camera;
        bool onTarget;
    };
    const Case cases[] = {
        {{0, 0, -5}, true},      {{0.3f, 0, -5}, true}, {{0, -0.31f, -5}, true},
        {{0.33f, 0, -5}, false}, {{0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        camGo->transform().SetPosition(k.camera);
        EXPECT_EQ(agent->IsOnTarget(), k.onTarget) << k.camera.x << "," << k.camera.y << "," << k.camera.z;
    }
}

// Each frame the follow closes a tenth of the gap to the follow point (4, 3, 10), and the dolly
// pushes back 2 along the view. They cancel when a tenth of the gap is 2, so the camera rests 20
// behind the point, at z = -10.
TEST_F(Agent, FollowSettlesWhereThePullBalancesTheDolly) {
    targetGo->transform().SetPosition({4, 1, 20});
    agent->SetTarget(&targetGo->transform());
    agent->positionOffset = {0, 2, -10};
    agent->distanceSmoothness = 0.2f;
    agent->SetDistance(1.f);
    agent->IncreaseDistance(2.f);
    agent->DecreaseDistance(1.f);
    EXPECT_FLOAT_EQ(agent->distance, 2.f);
    // Both the smoothed distance and the position only approach their final values, so the run is
    // long enough to bring them within the tolerances.
    Frame(2000);
    EXPECT_NEAR(agent->Distance(), 2.f, 1e-4f);
    const glm::vec3 rest = glm::vec3(4, 3, 10) - glm::vec3(0, 0, 1) * (2.f / 0.1f);
    EXPECT_NEAR(glm::distance(camGo->transform().Position(), rest), 0.f, 1e-2f);

    // The dolly goes at once: the next frame is a plain pull toward the follow point.
    agent->ResetDistance();
    EXPECT_EQ(agent->Distance(), 0.f);
    const glm::vec3 before = camGo->transform().Position();
    Frame();
    // From z = -10 a tenth of the 20 left is 2, so the camera should be at -8. Any leftover dolly
    // would show as a shorter step.
    const glm::vec3 pulled = before + (glm::vec3(4, 3, 10) - before) * 0.1f;
    EXPECT_NEAR(glm::distance(camGo->transform().Position(), pulled), 0.f, 1e-4f);
}

// The target moves by (1, 1, 1) in each LateUpdate. With smoothness 1 the camera lands right on
// it, so after three frames it must be at x = z = 3; a follow that ran before LateUpdate would be
// one step behind. The frozen y stays at 7.
TEST_F(Agent, FollowSeesTargetsMovedInLateUpdateAndHonoursFrozenAxes) {
    struct LateMover : Component {
        void LateUpdate() override { transform().Translate({1, 1, 1}); }
    };
    targetGo->AddComponent<LateMover>();
    agent->SetTarget(&targetGo->transform());
    agent->smoothness = 1.f;
    agent->SetFreezeY(true);
    camGo->transform().SetPosition({0, 7, 0});
    Frame(3);
    EXPECT_NEAR(glm::distance(camGo->transform().Position(), glm::vec3(3, 7, 3)), 0.f, 1e-5f);

    agent->Deactivate();
    // The target moves on to (4, 4, 4) while the inactive agent leaves the camera where it was.
    Frame();
    EXPECT_NEAR(glm::distance(camGo->transform().Position(), glm::vec3(3, 7, 3)), 0.f, 1e-5f);
    agent->SetFreezeY(false);
    agent->SetFreezeX(true);
    agent->distance = agent->currentDistance = 5.f; // FollowNow ignores the dolly
    // Works although the agent is inactive, and still respects the freeze: x stays at 3 while y
    // and z jump to 4.
    agent->FollowNow();
    EXPECT_NEAR(glm::distance(camGo->transform().Position(), glm::vec3(3, 4, 4)), 0.f, 1e-5f);
}

// The agent must let go of a destroyed target by itself. The position is taken after the frame in
// which that happens, so the exact comparison covers only frames without a target.
TEST_F(Agent, DestroyedTargetStopsTheFollow) {
    agent->SetTarget(&targetGo->transform());
    targetGo->transform().SetPosition({9, 0, 0});
    scene.Destroy(targetGo);
    Frame();
    EXPECT_EQ(agent->Target(), nullptr);
    const glm::vec3 p = camGo->transform().Position();
    Frame();
    EXPECT_EQ(camGo->transform().Position(), p);
}

// The parent stands away from the origin, so restoring the pose in world space instead of local
// space would put the child in the wrong place.
TEST_F(Agent, ResetCameraRestoresTheCreationPose) {
    GameObject* rig = scene.CreateObject("Rig");
    rig->transform().SetPosition({1, 2, 3});
    CameraAgent* child = nullptr;
    {
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("Child Camera", &rig->transform());
        // The pose is set before the agent is added, so this is the one it records as its starting
        // pose.
        go->transform().SetLocalPosition({0, 4, -6});
        go->transform().SetLocalEulerAngles({35, 0, 0});
        go->AddComponent<Camera>();
        child = go->AddComponent<CameraAgent>();
    }
    Transform& t = child->transform();
    const glm::quat initial = t.LocalRotation();
    t.SetPosition({5, 5, 5});
    t.SetEulerAngles({0, 45, 10});
    child->ResetCamera();
    EXPECT_NEAR(glm::distance(t.LocalPosition(), glm::vec3(0, 4, -6)), 0.f, 1e-5f);
    // Undoing the first rotation after the restored one leaves an angle near zero only if the two
    // match.
    EXPECT_NEAR(glm::angle(glm::inverse(initial) * t.LocalRotation()), 0.f, 1e-3f);
}

// With smoothness 1 the follow alone would put the camera on the target at the origin, so ending
// at y = 20 shows that the view has the last word in the frame.
TEST_F(Agent, LiveViewOverridesTheFollow) {
    VirtualViewSystem::Of(scene).camera = agent->Camera();
    VirtualCamera* v = MakeVirtualCamera("View", {0, 20, 0});
    agent->SetTarget(&targetGo->transform());
    agent->smoothness = 1.f;
    controller->SelectVirtualCamera(v);
    Frame();
    EXPECT_EQ(camGo->transform().Position(), glm::vec3(0, 20, 0));
}

// ---- billboards ----

TEST_F(Agent, BillboardsTurnToOrWithTheCamera) {
    camGo->transform().SetPosition({0, 6, -8});
    camGo->transform().SetEulerAngles({30, 20, 0});
    GameObject* at = scene.CreateObject("At");
    at->transform().SetPosition({3, 0, 4});
    at->AddComponent<LookAtCamera>();
    GameObject* as = scene.CreateObject("As");
    as->transform().SetPosition({-3, 1, 2});
    as->AddComponent<LookAsCamera>();
    Frame();

    const glm::vec3 toCamera = glm::normalize(glm::vec3(0, 6, -8) - glm::vec3(3, 0, 4));
    EXPECT_NEAR(glm::distance(at->transform().Forward(), toCamera), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(as->transform().Forward(), camGo->transform().Forward()), 0.f, 1e-4f);
    for (GameObject* go : {at, as}) { // world up kept: no roll
        EXPECT_NEAR(go->transform().Right().y, 0.f, 1e-4f) << go->Name();
        EXPECT_GT(go->transform().Up().y, 0.f) << go->Name();
    }
}

// The camera moves and turns in every frame of a blend, so a billboard that used last frame's pose
// would miss the tolerance. The expected directions are worked out from the camera after the frame
// has run.
TEST_F(Agent, BillboardsFollowTheCameraOfThisFrameDuringABlend) {
    VirtualViewSystem::Of(scene).camera = agent->Camera();
    VirtualCamera* from = MakeVirtualCamera("From", {0, 20, -10});
    VirtualCamera* to = MakeVirtualCamera("To", {12, 4, -6});
    to->transform().SetEulerAngles({10, -40, 0});
    GameObject* at = scene.CreateObject("At");
    at->transform().SetPosition({3, 0, 4});
    at->AddComponent<LookAtCamera>();
    GameObject* as = scene.CreateObject("As");
    as->AddComponent<LookAsCamera>();
    controller->SelectVirtualCamera(from);
    // Makes the first view live before the second is chosen; without it there would be nothing to
    // blend from.
    Frame();
    controller->SelectVirtualCamera(to);
    for (int i = 0; i < 5; ++i) {
        Frame();
        // Guards the test itself: once the blend ended the camera would stand still, and a late
        // billboard would pass too. Five frames take about 0.08 s.
        ASSERT_TRUE(VirtualViewSystem::Of(scene).IsBlending());
        const Transform& cam = camGo->transform();
        const glm::vec3 toCamera = glm::normalize(cam.Position() - at->transform().Position());
        EXPECT_NEAR(glm::distance(at->transform().Forward(), toCamera), 0.f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(glm::distance(as->transform().Forward(), cam.Forward()), 0.f, 1e-4f) << "frame " << i;
    }
}

} // namespace
