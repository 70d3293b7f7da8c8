/*
 * Checks the animator's state switching and the two components that turn time and movement into
 * poses, PoseRig for legs and Wobble for a squashing look. Tests set up objects by hand, advance
 * whole frames of 1/60 s and read states, rotations and scales. The last test also builds a render
 * frame after each tick, because that is where the renderers learn whether they are near the
 * camera's sight, and posing depends on it.
 */
#include "platform/anim/Animator.h"
#include "../../e2e/Play.h"
#include "TestState.h"
#include "platform/anim/PoseRig.h"
#include "platform/anim/Wobble.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The scene member is built before the constructor's body and destroyed after the destructor's, so
// both resets run while it exists.
struct AnimatorTest : ::testing::Test {
    AnimatorTest() { ResetProcessState(); }
    ~AnimatorTest() override { ResetProcessState(); }
    void Frames(int n) { play::Frames(scene, n); }
    Scene scene;
};

TEST_F(AnimatorTest, TriggersSwitchStatesAfterTheCrossFadeAndTheLastOneSetWins) {
    GameObject* go = scene.CreateObject("Figure");
    auto* a = go->AddComponent<Animator>();
    a->initialState = "Idle";
    // Six frames at 1/60 s. The frame counts below are chosen around this length.
    a->crossFade = 0.1f;
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Idle");

    a->SetTrigger("Walk");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Walk");
    EXPECT_EQ(a->PreviousState(), "Idle");
    EXPECT_TRUE(a->IsInTransition());
    a->SetTrigger("Idle");  // waits for the fade
    a->SetTrigger("Carry"); // and replaces the earlier one
    // Half the fade at most is added here, so Walk still blends in and the trigger has to wait.
    Frames(3);
    EXPECT_EQ(a->CurrentState(), "Walk");
    // Eight frames since the first one of Walk are 0.13 s, past the fade, so the waiting trigger
    // has been taken.
    Frames(5);
    EXPECT_EQ(a->CurrentState(), "Carry");
    // Idle to Walk and Walk to Carry. Entering the initial state doesn't count, and the replaced
    // Idle trigger never became a change.
    EXPECT_EQ(a->StateChanges(), 2);

    // Lets the fade into Carry end, or the next trigger would wait instead of being used up.
    Frames(10);
    const float before = a->StateTime();
    a->SetTrigger("Carry"); // the state playing: used up without a restart
    Frames(1);
    EXPECT_GT(a->StateTime(), before);
    EXPECT_EQ(a->StateChanges(), 2);
    EXPECT_FALSE(a->IsTriggerSet("Carry"));

    a->speed = 2;
    const float t0 = a->StateTime();
    Frames(6);
    // 6 frames × 1/60 s × speed 2 = 0.2 s.
    EXPECT_NEAR(a->StateTime() - t0, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, WalkingSwingsTheLegsAgainstEachOtherAndIdleStandsStill) {
    GameObject* go = scene.CreateObject("Figure");
    auto* a = go->AddComponent<Animator>();
    a->initialState = "Idle";
    // Without a fade, Walk's swing isn't blended with Idle's still pose, so it can reach its full
    // 30 degrees.
    a->crossFade = 0;
    GameObject* left = scene.CreateObject("LeftLeg", &go->transform());
    GameObject* right = scene.CreateObject("RightLeg", &go->transform());
    auto* rig = go->AddComponent<PoseRig>();
    rig->animator = a;
    rig->leftLeg = &left->transform();
    rig->rightLeg = &right->transform();
    rig->poses = {{"Idle", {}}, {"Walk", {.legSwing = 30, .cadence = 1}}};
    // Turns a downward unit vector with the leg and measures its angle in the y-z plane. An
    // unturned leg gives atan2(0, 1) = 0.
    const auto pitch = [](const GameObject* g) {
        const glm::vec3 foot = g->transform().LocalRotation() * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(-foot.z, -foot.y)); // + : the foot swings back
    };
    Frames(30);
    EXPECT_NEAR(pitch(left), 0.f, 1e-3f);

    a->SetTrigger("Walk");
    float widest = 0;
    for (int i = 0; i < 60; ++i) { // one stride
        Frames(1);
        EXPECT_NEAR(pitch(left), -pitch(right), 1e-3f);
        widest = std::max(widest, std::fabs(pitch(left)));
    }
    // Frames sample the swing only 60 times per stride and can miss its exact peak, hence the
    // tolerance.
    EXPECT_NEAR(widest, 30.f, 0.5f);
}

TEST_F(AnimatorTest, WobbleKicksWhenItsObjectComesToRestAndDiesDown) {
    GameObject* go = scene.CreateObject("Jelly");
    GameObject* look = scene.CreateObject("Look", &go->transform());
    auto* w = go->AddComponent<Wobble>();
    w->target = &look->transform();
    // Switches off the movement at rest, so the amplitude is exactly 0 until a kick.
    w->idleAmount = 0;
    Frames(10);
    EXPECT_EQ(w->Amplitude(), 0.f);
    for (int i = 0; i < 10; ++i) { // slides, then stops
        go->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(w->Amplitude(), 0.f);
    // The first frame without a new position. Only this counts as coming to rest; the loop's last
    // frame still moved.
    Frames(1);
    EXPECT_GT(w->Amplitude(), 0.15f);
    const glm::vec3 s = look->transform().LocalScale();
    EXPECT_NEAR(s.x, s.z, 1e-6f);
    Frames(120);
    EXPECT_LT(w->Amplitude(), 0.01f);
    EXPECT_EQ(go->transform().LocalScale(), glm::vec3(1)); // only the look is scaled
}

TEST_F(AnimatorTest, LooksOutOfTheCamerasSightRestUntilAFrameFindsThemNearIt) {
    GameObject* cam = scene.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    const auto box = ProceduralMesh::Box();
    auto visual = [&](const char* name, Transform* parent) {
        GameObject* g = scene.CreateObject(name, parent);
        g->AddComponent<MeshRenderer>()->SetMesh(box);
        return g;
    };
    GameObject* jelly = scene.CreateObject("Jelly");
    GameObject* look = visual("Look", &jelly->transform());
    auto* w = jelly->AddComponent<Wobble>();
    w->target = &look->transform();
    GameObject* figure = scene.CreateObject("Figure");
    auto* a = figure->AddComponent<Animator>();
    a->initialState = "Walk";
    GameObject* left = visual("LeftLeg", &figure->transform());
    GameObject* right = visual("RightLeg", &figure->transform());
    auto* rig = figure->AddComponent<PoseRig>();
    rig->animator = a;
    rig->leftLeg = &left->transform();
    rig->rightLeg = &right->transform();
    rig->poses = {{"Walk", {.legSwing = 30, .cadence = 1}}};
    for (GameObject* g : {jelly, figure})
        g->transform().SetPosition({100, 0, 0});
    FrameBuilder builder;
    RenderFrame frame;
    // The build follows the tick, so what it finds about sight affects the poses of the next tick.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            builder.Build(scene, camera, frame);
        }
    };
    // The first build finds both objects far to the side, and the second tick already leaves them
    // unposed.
    frames(2);
    const MeshRenderer* jellyLook = look->GetComponent<MeshRenderer>();
    ASSERT_FALSE(jellyLook->NearSight());
    const glm::vec3 scale = look->transform().LocalScale();
    const glm::quat leg = left->transform().LocalRotation();
    // Kept apart from the leg's rotation: the phase has to advance while the rotation stays.
    const float phase = rig->Phase();
    frames(10);
    EXPECT_EQ(look->transform().LocalScale(), scale);
    EXPECT_EQ(left->transform().LocalRotation(), leg);
    EXPECT_NE(rig->Phase(), phase); // the stride goes on unseen

    // Just behind the camera: not drawn, but near enough to be posed for the next frame
    for (GameObject* g : {jelly, figure})
        g->transform().SetPosition({0, 0, -11.5f});
    // Again two: the first build marks them as near, the second tick poses them.
    frames(2);
    EXPECT_EQ(frame.counts.instances, 0);
    EXPECT_TRUE(jellyLook->NearSight());
    // The scale must match the wobble's present stretch, not the one from when it went out of
    // sight.
    EXPECT_NEAR(look->transform().LocalScale().y, 1 + w->Stretch(), 1e-6f);
    EXPECT_NE(left->transform().LocalRotation(), leg);
    EXPECT_EQ(left->transform().LocalRotation(), glm::inverse(right->transform().LocalRotation()));
}

} // namespace
