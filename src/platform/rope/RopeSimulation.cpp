#include "platform/rope/RopeSimulation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Cpu.h"
#include "platform/core/Log.h"
#include "platform/rope/ChainSolver.h"
#include "platform/rope/ColliderDistance.h"
#include "platform/rope/DistanceConstraints.h"
#include "platform/rope/RopeActor.h"
#include "platform/rope/TetherConstraints.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {
constexpr int kMaxSubsteps = 64;

#if defined(__SSE2__)
#define JL_AVX __attribute__((target("avx")))

// Two particles to a vector where the CPU has AVX: the same operations per component as the loops
// below. Return how many particles they did.
JL_AVX int PredictPairs(glm::vec4* x, glm::vec4* previous, glm::vec4* v, const float* w, int size,
                        const glm::vec4& gravityStep, float h) {
    const __m128 g = _mm_loadu_ps(&gravityStep.x);
    const __m256 gravity = _mm256_insertf128_ps(_mm256_castps128_ps256(g), g, 1), step = _mm256_set1_ps(h);
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    int i = 0;
    for (; i + 2 <= size; i += 2) {
        const __m256 weights =
            _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(w[i])), _mm_set1_ps(w[i + 1]), 1);
        const __m256 free = _mm256_and_ps(_mm256_cmp_ps(weights, zero, _CMP_GT_OQ), one);
        const __m256 position = _mm256_loadu_ps(&x[i].x);
        _mm256_storeu_ps(&previous[i].x, position);
        const __m256 velocity = _mm256_add_ps(_mm256_loadu_ps(&v[i].x), _mm256_mul_ps(gravity, free));
        _mm256_storeu_ps(&v[i].x, velocity);
        _mm256_storeu_ps(&x[i].x, _mm256_add_ps(position, _mm256_mul_ps(velocity, step)));
    }
    return i;
}

JL_AVX int VelocityPairs(const glm::vec4* x, const glm::vec4* previous, glm::vec4* v, int size,
                         float inverseH, const float* keep) {
    const __m256 scale = _mm256_set1_ps(inverseH);
    int i = 0;
    if (!keep) {
        for (; i + 2 <= size; i += 2)
            _mm256_storeu_ps(&v[i].x, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(&x[i].x),
                                                                  _mm256_loadu_ps(&previous[i].x)),
                                                    scale));
        return i;
    }
    const __m256 decay = _mm256_set1_ps(*keep);
    for (; i + 2 <= size; i += 2)
        _mm256_storeu_ps(&v[i].x, _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(&x[i].x),
                                                                            _mm256_loadu_ps(&previous[i].x)),
                                                              scale),
                                                decay));
    return i;
}

// How many particles the wide loop did (none without AVX); the rest take the loop in Predict
int PredictDone(glm::vec4* x, glm::vec4* previous, glm::vec4* v, const float* w, int size,
                const glm::vec4& gravityStep, float h) {
    return CpuHasAvx() ? PredictPairs(x, previous, v, w, size, gravityStep, h) : 0;
}

#endif

// How many particles the wide loops did (none without AVX); the rest take the loops below
int VelocitiesDone([[maybe_unused]] const glm::vec4* x, [[maybe_unused]] const glm::vec4* previous,
                   [[maybe_unused]] glm::vec4* v, [[maybe_unused]] int size, [[maybe_unused]] float inverseH,
                   [[maybe_unused]] const float* keep) {
#if defined(__SSE2__)
    if (CpuHasAvx()) return VelocityPairs(x, previous, v, size, inverseH, keep);
#endif
    return 0;
}

} // namespace

RopeSimulation::RopeSimulation(const RopeSimulationSettings& settings) : settings_(settings) {}

RopeSimulation::~RopeSimulation() {
    if (!actors_.empty()) Log::Warning("RopeSimulation destroyed before ", actors_.size(), " of its ropes");
    // The loop runs over actors_ itself, so Detach must not call Unregister: erasing here would
    // invalidate the iteration.
    for (RopeActor* actor : actors_)
        actor->Detach();
}

void RopeSimulation::Register(RopeActor* actor) {
    actors_.push_back(actor);
}

void RopeSimulation::Unregister(RopeActor* actor) {
    std::erase(actors_, actor);
}

int RopeSimulation::SimplexParticle(int simplexIndex) const {
    // Ropes collide particle by particle: a simplex is one particle
    return particles_.IsActive(simplexIndex) ? simplexIndex : -1;
}

int RopeSimulation::AddCollider(const RopeCollider& collider) {
    for (size_t i = 0; i < colliderUsed_.size(); ++i)
        if (!colliderUsed_[i]) {
            StoreCollider(i, collider);
            colliderUsed_[i] = 1;
            return int(i);
        }
    colliders_.emplace_back();
    colliderBounds_.emplace_back();
    colliderUsed_.push_back(1);
    StoreCollider(colliders_.size() - 1, collider);
    return int(colliders_.size()) - 1;
}

void RopeSimulation::StoreCollider(size_t index, const RopeCollider& collider) {
    colliders_[index] = collider;
    const ColliderBox box = BoundsOf(collider);
    colliderBounds_[index] = {int(index), box.min, box.max};
}

void RopeSimulation::SetCollider(int index, const RopeCollider& collider) {
    JL_ASSERT(Collider(index), "RopeSimulation::SetCollider: no collider ", index);
    if (!Collider(index)) return;
    StoreCollider(size_t(index), collider);
}

void RopeSimulation::RemoveCollider(int index) {
    // Only the flag is cleared. Erasing the entry would shift the later colliders and change the
    // indices that callers hold.
    if (Collider(index)) colliderUsed_[size_t(index)] = 0;
}

void RopeSimulation::ClearColliders() {
    std::fill(colliderUsed_.begin(), colliderUsed_.end(), uint8_t(0));
}

void RopeSimulation::PlaceCollider(int index, const RopeCollider& collider) {
    JL_ASSERT(index >= 0, "RopeSimulation::PlaceCollider: negative index ", index);
    if (index < 0) return;
    if (size_t(index) >= colliders_.size()) {
        colliders_.resize(size_t(index) + 1);
        colliderBounds_.resize(size_t(index) + 1);
        colliderUsed_.resize(size_t(index) + 1, 0);
    }
    StoreCollider(size_t(index), collider);
    colliderUsed_[size_t(index)] = 1;
}

const RopeCollider* RopeSimulation::Collider(int index) const {
    if (index < 0 || size_t(index) >= colliders_.size() || !colliderUsed_[size_t(index)]) return nullptr;
    // Points into the vector, so a later AddCollider or PlaceCollider that grows the list can
    // invalidate it.
    return &colliders_[size_t(index)];
}

void RopeSimulation::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Warning("RopeSimulation::Step: ignoring time step ", dt);
        return;
    }
    if (settings_.substeps < 1 || settings_.substeps > kMaxSubsteps) {
        Log::Warning("RopeSimulation: substeps ", settings_.substeps, " out of 1..", kMaxSubsteps,
                     ", clamped");
        settings_.substeps = std::clamp(settings_.substeps, 1, kMaxSubsteps);
    }
    const int substeps = settings_.substeps;
    const float h = dt / float(substeps);

    FindContacts(dt);
    GatherChains(h, dt);
    const bool coarse = !coarseParticles_.empty();
    if (coarse) SaveCoarse(); // each early substep puts them back to this, so once is enough
    for (int s = 1; s <= substeps; ++s) {
        const bool last = s == substeps;
        const std::span<const DistanceChain> chains = last ? chains_ : fineChains_;
        Predict(h);
        if (coarse && last) PredictCoarse(dt);
        MovePins(float(s) / float(substeps));
        RelaxDistances(chains); // brings every constraint close, however far the rope moved
        SolveTethers(last);     // a pinned piece hangs no longer than its rope
        SolveChains(chains);    // exact along each rope, now that the linearisation holds
        SolveChains(chains);    // again from the better start: what the linear step left
        SolveContacts();
        UpdateVelocities(h); // and damps them
        if (coarse) last ? UpdateCoarseVelocities(dt) : RestoreCoarse();
    }
    FinishPins();
    ReportContacts();
}

void RopeSimulation::FindContacts(float dt) {
    contacts_.clear();
    const float gravity = glm::length(settings_.gravity);
    // One pass over every collider keeps those any rope may reach; each rope then looks among those
    // (a scene's colliders are mostly far from its ropes: a container's pile holds hundreds).
    reaches_.assign(actors_.size(), ReachBox{});
    ReachBox all;
    for (size_t i = 0; i < actors_.size(); ++i) {
        ReachBox& reach = reaches_[i];
        AddReach(particles_, actors_[i]->slots_, dt, gravity, settings_.contactOffset, reach);
        all.low = glm::min(all.low, reach.low);
        all.high = glm::max(all.high, reach.high);
        all.farthest = std::max(all.farthest, reach.farthest);
    }
    reachable_.clear();
    KeepNear(colliderBounds_, colliderUsed_, all, reachable_);
    for (size_t i = 0; i < actors_.size(); ++i)
        ::FindContacts(particles_, actors_[i]->slots_, reaches_[i], colliders_, reachable_, dt, gravity,
                       settings_.contactOffset, nearColliders_, contacts_);
}

void RopeSimulation::Predict(float h) {
    const glm::vec4 gravityStep(settings_.gravity * h, 0.0f);
    glm::vec4* const x = particles_.positions.data();
    glm::vec4* const previous = particles_.previous.data();
    glm::vec4* const v = particles_.velocities.data();
    const float* const w = particles_.invMass.data();
    const int size = particles_.Size();
#if defined(__SSE2__)
    // The loop below in SSE, operation for operation, the choice of factor without a branch
    const __m128 gravity = _mm_loadu_ps(&gravityStep.x), step = _mm_set1_ps(h);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    for (int i = PredictDone(x, previous, v, w, size, gravityStep, h); i < size; ++i) {
        const __m128 free = _mm_and_ps(_mm_cmpgt_ps(_mm_set1_ps(w[i]), zero), one);
        const __m128 position = _mm_loadu_ps(&x[i].x);
        _mm_storeu_ps(&previous[i].x, position);
        const __m128 velocity = _mm_add_ps(_mm_loadu_ps(&v[i].x), _mm_mul_ps(gravity, free));
        _mm_storeu_ps(&v[i].x, velocity);
        _mm_storeu_ps(&x[i].x, _mm_add_ps(position, _mm_mul_ps(velocity, step)));
    }
#else
    for (int i = 0; i < size; ++i) {
        const float free = w[i] > 0.0f ? 1.0f : 0.0f; // pinned and unused slots get no gravity
        previous[i] = x[i];
        v[i] += gravityStep * free;
        x[i] += v[i] * h;
    }
#endif
}

void RopeSimulation::MovePins(float stepFraction) {
    for (RopeActor* actor : actors_)
        for (const RopePin& pin : actor->pins_) {
            const glm::vec3 target = glm::mix(pin.from, pin.Target(), stepFraction);
            // Overwrites what Predict did to the pinned particle. w must be 0 because the tether
            // solver measures distance over all four components.
            particles_.positions[size_t(pin.particle)] = glm::vec4(target, 0.0f);
        }
}

void RopeSimulation::GatherChains(float h, float dt) {
    // Longest first, as the lane solves group them, once for the whole step: nothing edits a rope
    // until the step is over
    chains_.clear();
    fineChains_.clear();
    coarseParticles_.clear();
    const bool substepped = settings_.substeps > 1;
    for (RopeActor* actor : actors_) {
        const bool coarse = substepped && actor->coarse_;
        const float step = coarse ? dt : h;
        chains_.push_back({actor->constraints_, actor->settings_.compliance / (step * step)});
        if (!coarse) {
            fineChains_.push_back(chains_.back());
            continue;
        }
        for (int p : actor->slots_)
            if (p >= 0) coarseParticles_.push_back(p);
    }
    SortLongestFirst(chains_);
    SortLongestFirst(fineChains_);
}

void RopeSimulation::RelaxDistances(std::span<const DistanceChain> chains) {
    const bool oddFirst = (sweeps_++ & 1) != 0;
    for (const DistanceChain& chain : chains)
        if (chain.alpha > 0.0f) ResetMultipliers(chain.constraints); // once per substep
    RelaxDistanceChains(chains, oddFirst, particles_, chainScratch_);
}

void RopeSimulation::SolveChains(std::span<const DistanceChain> chains) {
    SolveDistanceChains(chains, particles_, chainScratch_);
}

void RopeSimulation::SaveCoarse() {
    coarseSaved_.resize(coarseParticles_.size() * 3);
    glm::vec4* saved = coarseSaved_.data();
    for (int p : coarseParticles_) {
        *saved++ = particles_.positions[size_t(p)];
        *saved++ = particles_.previous[size_t(p)];
        *saved++ = particles_.velocities[size_t(p)];
    }
}

// The pins, tethers and contacts of an early substep moved coarse particles too: undone here.
void RopeSimulation::RestoreCoarse() {
    const glm::vec4* saved = coarseSaved_.data();
    for (int p : coarseParticles_) {
        particles_.positions[size_t(p)] = *saved++;
        particles_.previous[size_t(p)] = *saved++;
        particles_.velocities[size_t(p)] = *saved++;
    }
}

// Predict's step for the coarse particles, from where the last substep began, by the whole step.
void RopeSimulation::PredictCoarse(float dt) {
    const glm::vec4 gravityStep(settings_.gravity * dt, 0.0f);
    const glm::vec4* saved = coarseSaved_.data();
    for (int p : coarseParticles_) {
        const glm::vec4 x = saved[0], v = saved[2];
        saved += 3;
        const float free = particles_.invMass[size_t(p)] > 0.0f ? 1.0f : 0.0f;
        const glm::vec4 velocity = v + gravityStep * free;
        particles_.previous[size_t(p)] = x;
        particles_.velocities[size_t(p)] = velocity;
        particles_.positions[size_t(p)] = x + velocity * dt;
    }
}

void RopeSimulation::UpdateCoarseVelocities(float dt) {
    // As UpdateVelocities computes them, so that a coarse rope moves as it would at one substep
    const float inverseH = 1.0f / dt;
    const float keep = 1.0f / (1.0f + settings_.damping * dt);
    for (int p : coarseParticles_) {
        const glm::vec4 v = (particles_.positions[size_t(p)] - particles_.previous[size_t(p)]) * inverseH;
        particles_.velocities[size_t(p)] = settings_.damping > 0.0f ? v * keep : v;
    }
}

void RopeSimulation::SolveTethers(bool lastSubstep) {
    for (RopeActor* actor : actors_)
        if (lastSubstep || !actor->coarse_) SolveTetherConstraints(actor->tethers_, particles_);
}

void RopeSimulation::SolveContacts() {
    ::SolveContacts(contacts_, particles_);
}

void RopeSimulation::UpdateVelocities(float h) {
    const float inverseH = 1.0f / h;
    const glm::vec4* const x = particles_.positions.data();
    const glm::vec4* const previous = particles_.previous.data();
    glm::vec4* const v = particles_.velocities.data();
    const int size = particles_.Size();
    if (settings_.damping <= 0.0f) {
        for (int i = VelocitiesDone(x, previous, v, size, inverseH, nullptr); i < size; ++i)
            v[i] = (x[i] - previous[i]) * inverseH;
        return;
    }
    // Damped in the same pass: the velocity, then its decay, as two steps would give
    const float keep = 1.0f / (1.0f + settings_.damping * h);
    for (int i = VelocitiesDone(x, previous, v, size, inverseH, &keep); i < size; ++i)
        v[i] = ((x[i] - previous[i]) * inverseH) * keep;
}

// The next step blends from here. Running this before the last substep would make the pins jump to
// their targets.
void RopeSimulation::FinishPins() {
    for (RopeActor* actor : actors_)
        for (RopePin& pin : actor->pins_)
            pin.from = pin.Target();
}

void RopeSimulation::ReportContacts() {
    // Cleared before the early return, so contacts of an older step do not linger. The span given
    // to handlers views this list and is good only until the next step.
    reported_.clear();
    if (ContactsReported.SubscriberCount() == 0) return; // measuring them is a tenth of a step
    MeasureContacts(contacts_, particles_, colliders_, settings_.contactOffset, reported_);
    ContactsReported.Raise(*this, std::span<const RopeContact>(reported_));
}
