/*
 * Simulates a fixed-size pool of particles on the CPU. Simulate ages, retires and moves the live
 * ones, then advances the emission clock, which turns the rate and the bursts into births through
 * EmitNow. Live particles fill the front of particles_, births_ mirrors them slot by slot, and
 * count_ marks where the free slots begin. Play and Emit size the pool before anything is born.
 * Enabled systems are also listed in one shared registry.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
constexpr float MinDuration = 0.001f;
constexpr int MaxCyclesPerStep = 64; // a huge step over a tiny duration must still end
} // namespace

// ---- control ----

template <class Fn> void ParticleSystem::ForEachChild(Fn&& fn) {
    // Walks the hierarchy below this object; the systems themselves are found per node.
    struct Walk {
        static void Below(Transform& t, Fn& f) {
            for (Transform* child : t.Children()) {
                GameObject* go = child->gameObject();
                // Skips the whole subtree, because the recursion below is passed over too.
                if (!go->ActiveInHierarchy()) continue;
                for (const auto& c : go->Components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
                Below(*child, f);
            }
        }
    };
    Walk::Below(transform(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    if (!(looping && emitting_)) {
        EnsurePool();
        StartCycle();
    }
    // The walk already reaches every depth, so each system found gets false; with true, deeper
    // ones would be reached again from each system above them.
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    emitting_ = false;
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps.Stop(false); });
}

void ParticleSystem::StopNow(bool withChildren) {
    emitting_ = false;
    // No slot needs wiping: those from count_ on are free, and later births overwrite them.
    count_ = 0;
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps.StopNow(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    count_ = 0;
    if (withChildren) ForEachChild([](ParticleSystem& ps) { ps.Clear(false); });
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    EmitNow(count);
}

glm::mat4 ParticleSystem::ToWorld() const {
    return simulationSpace == SimulationSpace::World ? glm::mat4(1.f) : transform().LocalToWorld();
}

namespace {
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
} // namespace

// This is the live list, so enabling or disabling a system while walking it can invalidate the
// iterators.
const std::vector<ParticleSystem*>& ParticleSystem::EnabledSystems() {
    return Registry();
}

void ParticleSystem::OnEnable() {
    Registry().push_back(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    std::erase(Registry(), this);
    StopNow(false);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// ---- simulation ----

void ParticleSystem::Simulate(float dt) {
    // Phrased as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f)) return;

    // Gravity acts in world space; a local-space system feels it through its own rotation.
    glm::vec3 gravity = Gravity * gravityModifier * dt;
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.f)
        gravity = transform().InverseTransformDirection(gravity);

    // Age, retire, integrate, evaluate curves. Where nothing is drawn only the ages count: they decide
    // when a system has finished playing, and the births still draw from Random.
    const bool looks = scene().IsDrawn();
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            Retire(i); // the last live particle moved into slot i: look at it next
            continue;
        }
        if (!looks) {
            ++i;
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        Refresh(i);
        ++i;
    }

    // Comes last, so particles born in this step stay at age 0 and first move in the next one.
    if (emitting_) AdvanceEmission(dt);
}

void ParticleSystem::EnsurePool() {
    if (maxParticles < 0) {
        Log::Warning("ParticleSystem '", gameObject()->Name(), "': maxParticles ", maxParticles,
                     " is negative, using 0");
        // Written back to the setting, so later calls do not repeat the warning.
        maxParticles = 0;
    }
    const size_t cap = static_cast<size_t>(maxParticles);
    if (particles_.size() == cap) return;
    particles_.resize(cap);
    births_.resize(cap);
    count_ = std::min(count_, maxParticles);
}

void ParticleSystem::StartCycle() {
    emitting_ = true;
    time_ = 0.f;
    rateCarry_ = 0.f;
    EmitBursts(0.f, 0.f, true);
}

void ParticleSystem::AdvanceEmission(float dt) {
    const float cycle = std::max(duration, MinDuration);
    float remaining = dt;
    // The guard drops whatever time is left after 64 cycles: at the 0.001 s minimum, one call
    // covers about 0.064 s.
    for (int guard = 0; emitting_ && remaining > 0.f && guard < MaxCyclesPerStep; ++guard) {
        const float from = time_;
        // Splits a step at the cycle's end. With a 5 s cycle at 4.9 s and dt 0.25, the first pass
        // takes 0.1 s and the remaining 0.15 s runs in the next cycle if looping.
        const bool reachesEnd = remaining >= cycle - time_;
        const float step = reachesEnd ? cycle - time_ : remaining;
        time_ = reachesEnd ? cycle : time_ + step;
        remaining -= step;

        // Whole particles are emitted and the fraction waits: 10 per second over 0.25 s gives 2.5,
        // so 2 are born and 0.5 carries over; the next such step reaches 3.
        rateCarry_ += std::max(emission.rateOverTime, 0.f) * step;
        const int due = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
        EmitNow(due);
        EmitBursts(from, time_, false);

        if (!reachesEnd) break;
        if (looping) {
            StartCycle();
        } else {
            emitting_ = false;
            time_ = cycle;
        }
    }
}

// Bursts due in (from, to], or [from, to] when includeFrom (the start of a cycle).
void ParticleSystem::EmitBursts(float from, float to, bool includeFrom) {
    // The open lower end keeps a burst on a step boundary from firing twice: one at 1.0 fires in
    // (0.9, 1.0], not in (1.0, 1.1].
    const auto due = [&](float t) { return t <= to && (t > from || (includeFrom && t == from)); };
    for (const Burst& b : emission.bursts) {
        const float start = std::max(b.time, 0.f);
        if (b.interval <= 0.f) { // every cycle at one instant
            // Multiplied in 64 bits and capped by the pool, so large settings cannot overflow int.
            // Zero cycles count as one here.
            if (due(start))
                EmitNow(static_cast<int>(
                    std::min<int64_t>(int64_t{b.count} * std::max(b.cycles, 1), maxParticles)));
            continue;
        }
        const int cycles = b.cycles <= 0 ? std::numeric_limits<int>::max() : b.cycles;
        // Starts one repeat early and lets due() reject it. With start 0, interval 0.5 and from
        // 1.2, skip is 2: the repeat at 1.0 is rejected and 1.5 is the first candidate.
        const float skip = std::ceil((from - start) / b.interval) - 1.f; // cycles long past
        for (int k = skip > 0.f ? static_cast<int>(std::min(skip, 1e9f)) : 0; k < cycles; ++k) {
            const float t = start + b.interval * static_cast<float>(k);
            if (t > to) break;
            if (due(t)) EmitNow(b.count);
        }
    }
}

void ParticleSystem::EmitNow(int count) {
    // Requests beyond the free slots are dropped, not queued, and draw nothing from Random.
    count = std::min(count, maxParticles - count_);
    if (count <= 0) return;

    const bool world = simulationSpace == SimulationSpace::World;
    const glm::mat4 toWorld = world ? transform().LocalToWorld() : glm::mat4(1.f);
    const glm::quat rotation = world ? transform().Rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);

    for (int n = 0; n < count; ++n) {
        // Draw order is fixed so that a seeded run replays the same particles.
        const ShapeSample s = SampleShape(shape);
        const float lifetime = startLifetime.Draw();
        const float speed = startSpeed.Draw();
        const float size = startSize.Draw();
        const float rotationDeg = startRotation.Draw();
        const glm::vec4 color = startColor.Draw();
        // Checked after all the draws, so a dead birth uses up the same random numbers as a live
        // one.
        if (!(lifetime > 0.f)) continue; // born dead

        const int i = count_++;
        Particle& p = particles_[static_cast<size_t>(i)];
        p.position = glm::vec3(toWorld * glm::vec4(s.position, 1.f));
        // Only the rotation applies, so the emitter's scale moves birth points but does not change
        // speed.
        p.velocity = rotation * s.direction * speed;
        p.rotation = rotationDeg;
        p.age = 0.f;
        p.lifetime = lifetime;
        births_[static_cast<size_t>(i)] = {size, color};
        Refresh(i);
    }
}

// Fills the gap with the last live particle, keeping the live range unbroken at constant cost.
// Both arrays must move together.
void ParticleSystem::Retire(int index) {
    const int last = --count_;
    if (index == last) return;
    particles_[static_cast<size_t>(index)] = particles_[static_cast<size_t>(last)];
    births_[static_cast<size_t>(index)] = births_[static_cast<size_t>(last)];
}

void ParticleSystem::Refresh(int index) {
    Particle& p = particles_[static_cast<size_t>(index)];
    const Birth& b = births_[static_cast<size_t>(index)];
    // Starts from the birth values each time, so the curves never compound. The division is sound
    // because EmitNow admits only lifetimes above 0.
    const float t = p.age / p.lifetime;
    p.size = b.size * sizeOverLifetime.Evaluate(t);
    p.color = b.color;
    p.color.a *= alphaOverLifetime.Evaluate(t);
}
