#include "platform/anim/Animator.h"
#include "../../e2e/Play.h"
#include "TestState.h"
#include "platform/anim/PoseRig.h"
#include "platform/anim/Wobble.h"
#include "platform/core/Scene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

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
    Frames(3);
    EXPECT_EQ(a->CurrentState(), "Walk");
    Frames(5);
    EXPECT_EQ(a->CurrentState(), "Carry");
    EXPECT_EQ(a->StateChanges(), 2);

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
    EXPECT_NEAR(a->StateTime() - t0, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, WalkingSwingsTheLegsAgainstEachOtherAndIdleStandsStill) {
    GameObject* go = scene.CreateObject("Figure");
    auto* a = go->AddComponent<Animator>();
    a->initialState = "Idle";
    a->crossFade = 0;
    GameObject* left = scene.CreateObject("LeftLeg", &go->transform());
    GameObject* right = scene.CreateObject("RightLeg", &go->transform());
    auto* rig = go->AddComponent<PoseRig>();
    rig->animator = a;
    rig->leftLeg = &left->transform();
    rig->rightLeg = &right->transform();
    rig->poses = {{"Idle", {}}, {"Walk", {.legSwing = 30, .cadence = 1}}};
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
    EXPECT_NEAR(widest, 30.f, 0.5f);
}

TEST_F(AnimatorTest, WobbleKicksWhenItsObjectComesToRestAndDiesDown) {
    GameObject* go = scene.CreateObject("Jelly");
    GameObject* look = scene.CreateObject("Look", &go->transform());
    auto* w = go->AddComponent<Wobble>();
    w->target = &look->transform();
    w->idleAmount = 0;
    Frames(10);
    EXPECT_EQ(w->Amplitude(), 0.f);
    for (int i = 0; i < 10; ++i) { // slides, then stops
        go->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(w->Amplitude(), 0.f);
    Frames(1);
    EXPECT_GT(w->Amplitude(), 0.15f);
    const glm::vec3 s = look->transform().LocalScale();
    EXPECT_NEAR(s.x, s.z, 1e-6f);
    Frames(120);
    EXPECT_LT(w->Amplitude(), 0.01f);
    EXPECT_EQ(go->transform().LocalScale(), glm::vec3(1)); // only the look is scaled
}

} // namespace
