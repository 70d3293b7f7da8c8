/*
 * Checks where, when and how often firework bursts go off, how a series is restarted or stopped,
 * and how the particles controller becomes reachable through its static instance. The fixture puts
 * a camera, a particle system and the fireworks in one scene. The burst tests start a series, move
 * scene time on with Run and compare the recorded play positions with viewport points projected at
 * the same camera distance.
 */
#include "effects/Fireworks.h"
#include "effects/ParticlesController.h"

#include "EffectsFixture.h"

namespace {

// Rules and viewport range that pin every burst to a known viewport point: A, B, then C.
constexpr glm::vec2 A{0.1f, 0.2f}, B{0.5f, 0.8f}, C{0.9f, 0.9f};

struct FireworksTest : EffectsFixture {
    FireworksTest() {
        Scene::BuildScope build(scene);
        GameObject* camGo = scene.CreateObject("camera");
        camGo->transform().SetPosition({0, 1, -10});
        camera = camGo->AddComponent<Camera>();
        GameObject* go = scene.CreateObject("fireworks");
        ps = AddMarkerSystem(*go);
        fireworks = go->AddComponent<Fireworks>();
        fireworks->camera = camera;
        fireworks->delay = 0.5f;
        fireworks->distanceFromCamera = 12;
        fireworks->count = 3;
        // Each axis gets the same lower and upper bound, so the range has no width: the first rule
        // can give only x 0.1 and y 0.2.
        fireworks->optinalRules = {{A.x, A.x, A.y, A.y}, {B.x, B.x, B.y, B.y}};
        // A zero scale takes the spread out of bursts beyond the two rules, leaving the offset C
        // as their whole position.
        fireworks->viewportScale = {0, 0};
        fireworks->viewportOffset = C;
    }
    glm::vec3 World(glm::vec2 viewport) const {
        return camera->ViewportToWorldPoint({viewport, fireworks->distanceFromCamera});
    }
    void ExpectBursts(const std::vector<glm::vec2>& expected) const {
        const std::vector<glm::vec3> played = PlayPoints(*ps);
        // Must be an ASSERT: with more bursts than expected, the loop below would read past the
        // end of expected.
        ASSERT_EQ(played.size(), expected.size());
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_NEAR(glm::distance(played[i], World(expected[i])), 0, 1e-3f) << "burst " << i;
    }
    Camera* camera = nullptr;
    ParticleSystem* ps = nullptr;
    Fireworks* fireworks = nullptr;
};

TEST_F(FireworksTest, BurstsFollowTheRulesThenTheRangeAndStopAtCount) {
    fireworks->StartFireworks();
    ExpectBursts({A}); // the first burst goes off at once
    // With a delay of 0.5 s, 0.6 s lies after the second burst and before the third, due at 1.0 s.
    Run(0.6f);
    ExpectBursts({A, B});
    Run(3);
    ExpectBursts({A, B, C});
    EXPECT_FALSE(fireworks->fireworksCor && scene.Routines().IsRunning(fireworks->fireworksCor));
}

TEST_F(FireworksTest, StartingAgainRestartsFromTheFirstRule) {
    fireworks->StartFireworks();
    Run(0.6f);
    // The first series still owes C at this point. If it kept running beside the new one, an extra
    // C would show up in the list.
    fireworks->StartFireworks();
    Run(3);
    ExpectBursts({A, B, A, B, C});
}

TEST_F(FireworksTest, CountZeroNeverStopsUntilStoppedNow) {
    fireworks->count = 0;
    fireworks->StartFireworks();
    Run(10);
    const size_t bursts = PlayPoints(*ps).size();
    // Ten seconds hold 20 delays of 0.5 s, plus the immediate burst. The bound of 20 leaves room
    // for delays that end on a later frame.
    EXPECT_GE(bursts, 20u);
    EXPECT_NEAR(glm::distance(PlayPoints(*ps).back(), World(C)), 0, 1e-3f);

    fireworks->StopFireworksNow();
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Time has to pass before the second check, as a series that was still alive would emit again
    // here.
    Run(2);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(FireworksTest, WorldSeriesBurstsAroundTheStartingPointCountTimes) {
    fireworks->transform().SetPosition({10, 0, 0}); // moved since creation: bursts still centre on the start
    int raised = 0;
    ScopedConnection c = fireworks->OnPlay.Subscribe([&] { ++raised; });
    fireworks->StartFireworksWorld();
    EXPECT_EQ(raised, 1);
    Run(3);
    const std::vector<glm::vec3> played = PlayPoints(*ps);
    ASSERT_EQ(played.size(), 3u);
    for (const glm::vec3& p : played)
        EXPECT_LE(glm::distance(p, fireworks->initialPosition), fireworks->worldRadius + 1e-4f);

    // Started and stopped with no frame between, this series must add nothing to the three bursts
    // already recorded.
    fireworks->StartFireworksWorld();
    fireworks->StopFireworks();
    Run(1);
    EXPECT_EQ(PlayPoints(*ps).size(), 3u);
}

TEST_F(FireworksTest, ControllerIsTheSceneInstance) {
    ParticlesController* controller = nullptr;
    {
        Scene::BuildScope build(scene);
        controller = scene.CreateObject("particles")->AddComponent<ParticlesController>();
        controller->Fireworks = fireworks;
    }
    EXPECT_EQ(ParticlesController::Instance, controller);
    ParticlesController::Instance->Fireworks->StartFireworks();
    ExpectBursts({A});
    scene.Destroy(controller->gameObject());
    scene.EndFrame();
    EXPECT_EQ(ParticlesController::Instance, nullptr);
}

} // namespace
