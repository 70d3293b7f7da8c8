/*
 * Checks the two ways an effect plays its particle system: a queue that releases one position per
 * frame, and plays delayed by a tween, with or without a colour. The fixture adds the particle
 * system before the effect, which picks it up from the same object. Tests then advance frames or
 * seconds and read the particles back.
 */
#include "effects/VisualEffect.h"

#include "EffectsFixture.h"

namespace {

struct VisualEffectTest : EffectsFixture {
    VisualEffectTest() {
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("hit");
        ps = AddMarkerSystem(*go);
        effect = go->AddComponent<VisualEffect>();
    }
    ParticleSystem* ps = nullptr;
    VisualEffect* effect = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(VisualEffectTest, TakesTheParticleSystemOnItsObject) {
    EXPECT_EQ(effect->particleSystem.Get(), ps);
}

TEST_F(VisualEffectTest, SequencePlaysOnePointPerFrameInCallOrder) {
    const std::vector<glm::vec3> points = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    for (const glm::vec3& p : points)
        effect->PlaySequence(p);
    ExpectNear(effect->transform().Position(), points.back()); // stands there before the first play
    EXPECT_EQ(ps->ParticleCount(), 0);

    for (size_t frame = 0; frame < points.size(); ++frame) {
        Frame();
        const std::vector<glm::vec3> played = PlayPoints(*ps);
        // Growth by exactly one per frame is the rule under test; the ASSERT also keeps back()
        // from running on an empty list.
        ASSERT_EQ(played.size(), frame + 1) << "frame " << frame;
        ExpectNear(played.back(), points[frame]);
    }
    Frame();
    EXPECT_EQ(PlayPoints(*ps).size(), points.size()); // the queue is empty: no more plays
}

TEST_F(VisualEffectTest, DelayedColourPlayWaitsThenTintsAndPlaysAtTheTarget) {
    const glm::vec4 color(0.2f, 0.4f, 1, 1);
    const glm::vec3 target(4, 5, 6);
    effect->Play(target, color, 0.5f);
    // The checks at 0.4 s and 0.6 s bracket the 0.5 s delay.
    Run(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Run(0.2f);
    ASSERT_EQ(ps->ParticleCount(), BurstSize);
    ExpectNear(ps->Particles()[0].position, target);
    EXPECT_EQ(ps->startColor.a, color);
    // Same RGB, but alpha 0.25 where the colour passed in has 1.
    EXPECT_EQ(ps->startColor.b, glm::vec4(0.2f, 0.4f, 1, 0.25f));
}

TEST_F(VisualEffectTest, DestroyingTheEffectCancelsItsDelayedPlays) {
    effect->Play({1, 1, 1}, 0.2f);
    EXPECT_TRUE(Tweens::IsTweening(effect));
    scene.Destroy(effect->gameObject());
    scene.EndFrame();
    // The effect is gone by now, so its pointer serves only as the key under which its tweens are
    // looked up.
    EXPECT_FALSE(Tweens::IsTweening(effect));
    Run(0.5f); // the callback would touch a dead object
}

} // namespace
