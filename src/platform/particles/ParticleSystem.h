// ParticleSystem: a CPU particle emitter component (rate and bursts, one emitter shape, gravity,
// size and alpha over lifetime). The renderer draws Particles() as billboards (see Particle.h).
//
//   auto* ps = go->AddComponent<ParticleSystem>();   // inside a BuildScope: set fields first
//   ps->looping = false;
//   ps->emission = {.rateOverTime = 0, .bursts = {{.time = 0, .count = 20}}};
//   ps->simulationSpace = SimulationSpace::World;
//   ps->Play();                                       // children that are systems play too
//   ps->Stop();                                       // no new particles; live ones finish
//   ps->StopNow();                                    // stop and clear at once
//
// Timeline: Play starts a cycle of `duration` seconds (bursts due at time 0 fire inside Play, at the
// current pose); a looping system starts the next cycle, a one-shot stops emitting at its end.
// Play on a looping system that is emitting does nothing; on anything else it starts a fresh cycle
// and keeps live particles, so a one-shot effect can fire again before its last burst has faded.
// Deactivating the object stops and clears it; enabling it plays it when `playOnAwake`.
// Children: Play/Stop/StopNow/Clear reach every active descendant system unless told otherwise.
//
// Cost: Update simulates once per frame, a few dozen flops per live particle; births draw from the
// engine Random. The pool is sized to `maxParticles` on the first Play/Emit (and again only when
// that number changes): no allocation per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleCurve.h"
#include "platform/particles/ParticleModules.h"

#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

enum class SimulationSpace {
    Local, // particles ride along with the emitter's transform
    World, // particles stay where they were born
};

class ParticleSystem : public Component {
public:
    ParticleSystem() { executionOrder = 1000; } // after gameplay has moved and played emitters

    // Main settings.
    float duration = 5.f; // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    FloatRange startLifetime{5.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    FloatRange startRotation{0.f}; // degrees
    ColorRange startColor{};
    float gravityModifier = 0.f; // times (0, -9.81, 0) world units/s^2
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Modules.
    ParticleEmission emission;
    EmitterShape shape;
    ParticleCurve sizeOverLifetime;  // multiplies the start size
    ParticleCurve alphaOverLifetime; // multiplies the start colour's alpha
    ParticleRender render;

    static constexpr glm::vec3 Gravity{0.f, -9.81f, 0.f};

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);    // stop emitting; live particles age out
    void StopNow(bool withChildren = true); // stop emitting and remove every particle
    void Clear(bool withChildren = true);   // remove every particle, keep emitting
    void Emit(int count);                   // this many at once, playing or not (capped by the pool)

    // True while emitting or while any of this system's particles is alive (children not counted).
    bool IsPlaying() const { return emitting_ || count_ > 0; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return count_; }
    float PlaybackTime() const { return time_; } // seconds into the current cycle

    // Live particles, for drawing. Valid until the next step or emission of this system.
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }
    // Simulation space to world: identity in world space, the transform's matrix in local space.
    glm::mat4 ToWorld() const;

    // Every enabled system of every scene, in enabling order: the renderer's list (no scene scan).
    static const std::vector<ParticleSystem*>& EnabledSystems();

    // Advance by dt seconds: age, move and retire particles, then emit. Update calls it with the
    // frame time (scaled, or unscaled when `useUnscaledTime`).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Birth {
        float size;      // start size before the curve
        glm::vec4 color; // start colour before the curve
    };
    template <class Fn> void ForEachChild(Fn&& fn);
    void EnsurePool();
    void StartCycle();
    void AdvanceEmission(float dt);
    void EmitBursts(float from, float to, bool includeFrom);
    void EmitNow(int count);
    void Retire(int index);
    void Refresh(int index);

    std::vector<Particle> particles_; // [0, count_) live
    std::vector<Birth> births_;       // parallel to particles_
    int count_ = 0;
    float time_ = 0.f;
    float rateCarry_ = 0.f; // fractional particles owed by the rate
    bool emitting_ = false;
};
