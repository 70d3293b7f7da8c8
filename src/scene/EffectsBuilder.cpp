/*
 * Creates one "Effects" object that holds a ParticlesController, with a child object for each
 * effect, and stores the children's components in the controller's fields. All of the effects get
 * their particle system from OneShot, which turns a few numbers into a single burst that shrinks
 * and fades. The hit, splash and smoke effects then get a VisualEffect on the same object, while
 * the fireworks get a Fireworks component and their own settings.
 */
#include "scene/EffectsBuilder.h"

#include "effects/Fireworks.h"
#include "effects/ParticlesController.h"
#include "effects/VisualEffect.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// A one-shot effect: world space, not looping, one burst at its start (what VisualEffect expects).
ParticleSystem* OneShot(GameObject* go, int count, float lifetime, float speed, float size, ColorRange color,
                        float gravity, ParticleBlend blend) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    // Nothing plays on its own when the scene starts; a burst appears only once something plays
    // the system.
    ps->playOnAwake = false;
    ps->duration = lifetime;
    ps->simulationSpace = SimulationSpace::World;
    // Room for eight full bursts at once: the hit effect's 14 particles give a limit of 112.
    ps->maxParticles = count * 8; // several effects may overlap
    // The arguments are upper limits and each range starts at a fraction of them, so that
    // particles of one burst differ. A lifetime of 0.45 gives 0.27 to 0.45 seconds, and a speed of
    // 3 gives 1.5 to 3.
    ps->startLifetime = {lifetime * 0.6f, lifetime};
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startSize = {size * 0.6f, size};
    ps->startColor = color;
    ps->gravityModifier = gravity;
    // No steady emission: the particles come from the burst alone.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {Burst{0.f, count, 1, 0.01f}};
    ps->shape.type = EmitterShapeType::Sphere;
    ps->shape.radius = 0.05f;
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.2f}};
    // Fully visible for the first 70% of its life, then faded to nothing, so a particle does not
    // pop out of view at its end.
    ps->alphaOverLifetime.keys = {{0.f, 1.f}, {0.7f, 1.f}, {1.f, 0.f}};
    ps->render.blend = blend;
    return ps;
}

VisualEffect* Effect(Scene& scene, Transform* parent, const char* name, int count, float lifetime,
                     float speed, float size, ColorRange color, float gravity, ParticleBlend blend) {
    GameObject* go = scene.CreateObject(name, parent);
    OneShot(go, count, lifetime, speed, size, color, gravity, blend);
    return go->AddComponent<VisualEffect>();
}

} // namespace

void BuildEffects(Scene& scene) {
    GameObject* root = scene.CreateObject("Effects");
    auto* controller = root->AddComponent<ParticlesController>();
    Transform* t = &root->transform();

    controller->HitPS = Effect(scene, t, "HitPS", 14, 0.45f, 3.f, 0.12f,
                               ColorRange({1, 1, 1, 1}, {1, 0.9f, 0.5f, 1}), 0.5f, ParticleBlend::Additive);
    controller->SplashPS =
        Effect(scene, t, "SplashPS", 8, 0.5f, 1.5f, 0.1f, ColorRange({1, 0.6f, 0.8f, 1}, {0.7f, 0.9f, 1, 1}),
               1.f, ParticleBlend::Alpha);
    // The slightly negative gravity makes the smoke drift upwards, where the hits and splashes
    // fall.
    controller->SmokePS =
        Effect(scene, t, "SmokePS", 12, 0.8f, 0.8f, 0.35f,
               ColorRange({1, 1, 1, 0.8f}, {0.9f, 0.9f, 0.95f, 0.6f}), -0.05f, ParticleBlend::Alpha);

    GameObject* fw = scene.CreateObject("Fireworks", t);
    // Built without Effect(), since this object carries Fireworks in place of a VisualEffect.
    ParticleSystem* sparks =
        OneShot(fw, 40, 1.1f, 4.f, 0.14f, ColorRange({1, 0.4f, 0.5f, 1}, {0.4f, 0.8f, 1, 1}), 0.6f,
                ParticleBlend::Additive);
    // Set after OneShot, which leaves the sprite shape at its default for the other effects.
    sparks->render.shape = ParticleSprite::Star;
    auto* fireworks = fw->AddComponent<Fireworks>();
    fireworks->delay = 0.25f;
    fireworks->count = 4;
    fireworks->distanceFromCamera = 6;
    fireworks->optinalRules = {{0.2f, 0.4f, 0.55f, 0.75f}, {0.6f, 0.8f, 0.55f, 0.75f}};
    fireworks->viewportScale = {0.6f, 0.3f};
    fireworks->viewportOffset = {0.2f, 0.5f};
    controller->Fireworks = fireworks;
}
