/*
 * Runs particle systems through simulated frames and checks how many particles live, where they
 * are and how they look. Make() builds a quiet system whose particles stay put and outlive the
 * test, and the setup given to it switches on what a case is about. Run() then advances the
 * fixture's scene in frames of 1/60 s, after Play() or Emit() where the case needs them. Random
 * numbers are seeded and process-wide state is reset around each test, so neither the seed nor a
 * changed time scale carries over from one to the next.
 */
#include "platform/particles/ParticleSystem.h"
#include "TestState.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float Dt = 1 / 60.f;

struct ParticleFixture : ::testing::Test {
    ParticleFixture() {
        ResetProcessState();
        Random::Seed(7);
    }
    // This body runs before the member scene is destroyed, so the reset happens while the scene's
    // systems still exist.
    ~ParticleFixture() override { ResetProcessState(); }

    // A still, long-lived, burst-only system; `setup` changes what a case needs.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup, Transform* parent = nullptr) {
        // Holds back the component's creation until Make() returns. Without it a system with
        // playOnAwake could wake before setup has filled in its values.
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("ps", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // Far longer than any run here, so unless a case shortens it no particle dies and the
        // count equals the number emitted.
        ps->startLifetime = 100;
        ps->startSpeed = 0;
        ps->emission.rateOverTime = 0;
        ps->shape.type = EmitterShapeType::Point;
        // Runs after the defaults above so that a case can override them.
        setup(*ps);
        return ps;
    }
    void Run(float seconds) {
        // The small margin absorbs the rounding of the summed t: Run(Dt) is exactly one frame and
        // Run(0.5f) thirty, where a plain comparison might add one more.
        for (float t = 0; t < seconds - 1e-4f; t += Dt) {
            scene.Tick(Dt);
            scene.EndFrame();
        }
    }
    Scene scene;
};

struct BurstCase {
    std::string name;
    std::function<void(ParticleSystem&)> setup;
    float seconds;
    int expected;
};

TEST_F(ParticleFixture, BurstsEmitExactlyTheirCount) {
    const std::vector<BurstCase> cases = {
        {"one burst at start", [](ParticleSystem& p) { p.emission.bursts = {{.time = 0, .count = 7}}; }, 2,
         7},
        {"not before its time", [](ParticleSystem& p) { p.emission.bursts = {{.time = 0.5f, .count = 3}}; },
         0.4f, 0},
        {"three cycles",
         [](ParticleSystem& p) {
             // Bursts fall at 0.5, 0.6 and 0.7 s, three particles each, so nine exist after 2 s.
             p.emission.bursts = {{.time = 0.5f, .count = 3, .cycles = 3, .interval = 0.1f}};
         },
         2, 9},
        {"two cycles so far",
         [](ParticleSystem& p) {
             // The same bursts stopped at 0.65 s: those of 0.5 and 0.6 s have fired and the one of
             // 0.7 s has not, which makes six.
             p.emission.bursts = {{.time = 0.5f, .count = 3, .cycles = 3, .interval = 0.1f}};
         },
         0.65f, 6},
        {"once per loop",
         [](ParticleSystem& p) {
             // In 2.5 s the loop begins at 0, 1 and 2 s, and the burst at time 0 fires at each
             // beginning: 3 * 4 = 12.
             p.duration = 1;
             p.emission.bursts = {{.time = 0, .count = 4}};
         },
         2.5f, 12},
        {"one-shot does not loop",
         [](ParticleSystem& p) {
             // Three seconds would cover three loops, but without looping the two bursts fire once
             // each: 4 + 2 = 6.
             p.looping = false;
             p.duration = 1;
             p.emission.bursts = {{.time = 0, .count = 4}, {.time = 0.5f, .count = 2}};
         },
         3, 6},
        {"capped by the pool",
         [](ParticleSystem& p) {
             // A burst larger than the free room is cut short: five of the eight are emitted.
             p.maxParticles = 5;
             p.emission.bursts = {{.time = 0, .count = 8}};
         },
         1, 5},
        {"rate over time",
         [](ParticleSystem& p) {
             // 30 per second over a duration of 1 s gives 30; the second half of the run must add
             // none.
             p.emission.rateOverTime = 30;
             p.looping = false;
             p.duration = 1;
         },
         2, 30},
    };
    for (const BurstCase& c : cases) {
        ParticleSystem* ps = Make(c.setup);
        ps->Play();
        Run(c.seconds);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << c.name;
        // The cases share one scene, so each system is removed before the next is made.
        scene.Destroy(ps->gameObject());
        scene.EndFrame();
    }
}

TEST_F(ParticleFixture, PlayRestartsAOneShotButNotARunningLoop) {
    for (bool looping : {true, false}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.looping = looping;
            p.emission.bursts = {{.time = 0, .count = 5}};
        });
        for (int frame = 0; frame < 10; ++frame) {
            // Ten Play() calls, one frame apart. The loop ignores the later nine and keeps its
            // first burst of 5. The one-shot starts over each time, and as a restart leaves
            // earlier particles alive it reaches 10 * 5 = 50.
            ps->Play();
            Run(Dt);
        }
        EXPECT_EQ(ps->ParticleCount(), looping ? 5 : 50) << "looping " << looping;
    }
}

TEST_F(ParticleFixture, StopLetsParticlesDieOutAndStopNowClearsAtOnce) {
    auto setup = [](ParticleSystem& p) {
        p.emission.rateOverTime = 60;
        p.startLifetime = 1;
    };
    for (bool now : {false, true}) {
        ParticleSystem* ps = Make(setup);
        // Nothing calls Play() or a stop on the child itself: it must follow its parent in both.
        ParticleSystem* child = Make(setup, &ps->transform());
        ps->Play();
        Run(0.5f);
        ASSERT_GT(ps->ParticleCount(), 20);
        ASSERT_GT(child->ParticleCount(), 20);

        if (now) {
            ps->StopNow();
            for (ParticleSystem* s : {ps, child}) {
                EXPECT_EQ(s->ParticleCount(), 0);
                EXPECT_FALSE(s->IsPlaying());
            }
            // Shows that emission has ended too, and that the particles were not just cleared for
            // a moment.
            Run(0.5f);
            EXPECT_EQ(ps->ParticleCount() + child->ParticleCount(), 0);
            continue;
        }
        ps->Stop();
        const int before = ps->ParticleCount();
        // At 60 per second for half a second about 30 particles exist, the oldest about 0.5 s old.
        // A further 0.25 s leaves them below their lifetime of 1 s, so the system is playing but
        // no longer emitting.
        Run(0.25f);
        for (ParticleSystem* s : {ps, child}) {
            EXPECT_FALSE(s->IsEmitting());
            EXPECT_TRUE(s->IsPlaying()); // still has particles
        }
        EXPECT_GT(ps->ParticleCount(), 0);
        EXPECT_LE(ps->ParticleCount(), before);
        // By now 1.25 s have passed since Stop(), more than a full lifetime, so even the last
        // particle emitted is gone.
        Run(1);
        for (ParticleSystem* s : {ps, child}) {
            EXPECT_EQ(s->ParticleCount(), 0);
            EXPECT_FALSE(s->IsPlaying());
        }
    }
}

TEST_F(ParticleFixture, StartColourStaysBetweenTheTwoColours) {
    const glm::vec4 a(1, 0, 0.2f, 1), b(0.2f, 1, 0.6f, 0.25f);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
        // Room for the whole Emit(500); a smaller pool would cut it short and fail the count.
        p.maxParticles = 500;
        p.startColor = {a, b};
    });
    ps->Emit(500);
    ASSERT_EQ(ps->ParticleCount(), 500);
    float lowest = 1, highest = 0; // where on the a..b line particles fall
    for (const Particle& p : ps->Particles()) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(p.color[c], std::min(a[c], b[c]) - 1e-5f);
            EXPECT_LE(p.color[c], std::max(a[c], b[c]) + 1e-5f);
        }
        // Finds the mixing factor from red and checks green against it. Red 0.6 gives (0.6 - 1) /
        // (0.2 - 1) = 0.5, so green must be 0.5 as well.
        const float t = (p.color.r - a.r) / (b.r - a.r);
        EXPECT_NEAR(p.color.g, a.g + (b.g - a.g) * t, 1e-4f); // on the line, not anywhere in the box
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    // The colours must also reach both ends. With 500 evenly spread draws, the chance that none
    // falls below 0.05 is 0.95^500, under one in ten billion.
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(ParticleFixture, WorldSpaceStaysLocalSpaceFollowsTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) { p.simulationSpace = space; });
        ps->transform().SetPosition({1, 2, 3});
        ps->Emit(3);
        // The emitter moves after emitting. World-space particles must stay at (1, 2, 3), and
        // local ones must go along to (6, 2, 3). They sit at the emitter's origin without speed,
        // so the turn does not shift them.
        ps->transform().SetPosition({6, 2, 3});
        ps->transform().SetEulerAngles({0, 90, 0});
        Run(0.1f);
        const glm::vec3 expected = space == SimulationSpace::World ? glm::vec3(1, 2, 3) : glm::vec3(6, 2, 3);
        ASSERT_EQ(ps->ParticleCount(), 3);
        for (const Particle& p : ps->Particles()) {
            // ToWorld() maps from the simulation space, so the same check serves both spaces.
            const glm::vec3 world(ps->ToWorld() * glm::vec4(p.position, 1));
            EXPECT_NEAR(glm::distance(world, expected), 0, 1e-4f) << static_cast<int>(space);
        }
    }
}

TEST_F(ParticleFixture, LocalSpaceVelocityTurnsWithTheEmitter) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // A box without extent starts the particle at the emitter's origin and sends it along
        // forward. The simulation space is left at its default, which this test expects to be
        // local.
        p.shape = {.type = EmitterShapeType::Box, .boxSize = glm::vec3(0)};
        p.startSpeed = 2;
    });
    ps->Emit(1);
    ps->transform().SetEulerAngles({0, 90, 0}); // forward +z turns to +x
    Run(0.5f);
    const glm::vec3 world(ps->ToWorld() * glm::vec4(ps->Particles()[0].position, 1));
    // 0.5 s at speed 2 is one unit, along the direction the emitter faces now rather than the one
    // it had when emitting. The tolerance is a little more than one frame's travel of 2 / 60.
    EXPECT_NEAR(world.x, 1, 0.05f);
    EXPECT_NEAR(world.z, 0, 1e-3f);
}

TEST_F(ParticleFixture, SizeAndAlphaFollowTheirCurvesAndGravityPulls) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.simulationSpace = SimulationSpace::World;
        p.startLifetime = 1;
        p.startSize = 2;
        p.startColor = glm::vec4(1, 1, 1, 0.8f);
        // Curves are read by the share of the lifetime passed and scale the start values. Halfway,
        // size is 2 * 0.5 = 1, and alpha, on the flat part between the keys at 0.25 and 1, is 0.8
        // * 1.
        p.sizeOverLifetime = ParticleCurve::Linear(1, 0);
        p.alphaOverLifetime.keys = {{0, 0}, {0.25f, 1}, {1, 1}};
        p.gravityModifier = 1;
    });
    ps->Emit(1);
    Run(0.5f);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 1, 0.03f);
    EXPECT_NEAR(p.color.a, 0.8f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.1f);
    // Half a second of free fall covers 0.5 * 9.81 * 0.25, about 1.2 units.
    EXPECT_LT(p.position.y, -1);
}

TEST_F(ParticleFixture, PlayOnAwakeAndDeactivationClears) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = true;
        p.emission.bursts = {{.time = 0, .count = 4}};
    });
    Run(Dt);
    EXPECT_EQ(ps->ParticleCount(), 4);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    ps->gameObject()->SetActive(true);
    Run(Dt);
    // Four and not eight: the old particles would have lived on for 100 s, so deactivation must
    // have removed them, and waking again started a new burst.
    EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(ParticleFixture, UnscaledSystemsIgnoreTheTimeScale) {
    for (bool unscaled : {false, true}) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.useUnscaledTime = unscaled;
            p.emission.rateOverTime = 60;
        });
        ps->Play();
        Time::SetTimeScale(0);
        Run(0.5f);
        // The time scale is process-wide, so it is put back at once; the next round of the loop
        // sets its own.
        Time::SetTimeScale(1);
        EXPECT_EQ(ps->ParticleCount() > 20, unscaled) << "unscaled " << unscaled;
    }
}

// Plays the same one-shot system drawn and undrawn and compares the particle counts frame by
// frame.
TEST_F(ParticleFixture, AnUndrawnSceneAgesAndRetiresParticlesAsADrawnOneDoes) {
    // The counts over time decide when an effect is over; the undrawn scene must keep them
    std::vector<int> counts[2];
    for (bool drawn : {true, false}) {
        ResetProcessState();
        // Both rounds need the same random sequence: lifetimes are drawn between 0.2 and 0.6 s,
        // and other draws would change the counts by themselves.
        Random::Seed(7);
        scene.SetDrawn(drawn);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.looping = false;
            p.duration = 0.5f;
            p.startLifetime = {0.2f, 0.6f};
            p.startSpeed = 2;
            p.emission.rateOverTime = 40;
        });
        ps->Play();
        // 90 frames are 1.5 s, past the last possible death at 0.5 + 0.6 = 1.1 s, so the effect
        // must have ended by itself.
        for (int frame = 0; frame < 90; ++frame) {
            Run(Dt);
            counts[drawn ? 0 : 1].push_back(ps->ParticleCount());
        }
        EXPECT_FALSE(ps->IsPlaying()) << "drawn " << drawn;
        scene.Destroy(ps->gameObject());
        Run(Dt);
    }
    EXPECT_EQ(counts[0], counts[1]);
}

} // namespace
