/*
 * Runs bursts of icons that pop out around one canvas point and then fly to another. Each Play
 * overload turns its world positions into canvas points once and ends in PlayBurst, which starts a
 * Burst routine. Burst takes icons from pooledParticles, moves them frame by frame and hands them
 * back through Return. The id stamped on an icon ties it to its burst, so a routine leaves alone
 * icons that have since been pooled by Stop or taken by a later burst.
 */
#include "ui/widgets/AttractableParticlesSystemUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/AttractableParticleUI.h"
#include "ui/widgets/CanvasPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float HalfPi = std::numbers::pi_v<float> / 2;
} // namespace

void AttractableParticlesSystemUI::OnCreate() {
    // The container is emptied before the pool is filled, since CreateParticles parents the new
    // icons to that same container.
    if (container)
        for (Transform* child : container->Children())
            scene().Destroy(child->gameObject());
    pooledParticles.clear();
    activeParticles.clear();
    CreateParticles(poolSize);
}

void AttractableParticlesSystemUI::OnEnable() {
    Stop();
}

void AttractableParticlesSystemUI::CreateParticles(int amount) {
    for (int i = 0; i < amount; ++i) {
        GameObject* go = scene().Instantiate(particlePrefab, container ? container : &transform());
        auto* p = go->GetComponent<AttractableParticleUI>();
        if (!p) p = go->AddComponent<AttractableParticleUI>(); // a bare icon template still works
        p->Initialize();
        go->SetActive(false);
        pooledParticles.push_back(p);
    }
}

// Pools the icons without ending the routines that fly them. A Burst still running finds 0 on its
// icons, skips them, and raises OnCompleted when its time is up.
void AttractableParticlesSystemUI::Stop() {
    for (AttractableParticleUI* p : activeParticles) {
        p->burst = 0;
        p->gameObject()->SetActive(false);
        pooledParticles.push_back(p);
    }
    activeParticles.clear();
}

void AttractableParticlesSystemUI::Return(AttractableParticleUI* p) {
    auto it = std::find(activeParticles.begin(), activeParticles.end(), p);
    // An icon that isn't in flight is ignored, so Return can't put it in the pool twice.
    if (it == activeParticles.end()) return;
    activeParticles.erase(it);
    pooledParticles.push_back(p);
    p->burst = 0;
    p->gameObject()->SetActive(false);
}

glm::vec2 AttractableParticlesSystemUI::AttractorPoint() const {
    if (!attractor) {
        Log::Warning("AttractableParticlesSystemUI '", gameObject()->Name(),
                     "': no attractor; flying to the centre");
        return {0, 0};
    }
    return CanvasPoint::FromRect(*attractor);
}

void AttractableParticlesSystemUI::Play(glm::vec3 from) {
    PlayBurst(CanvasPoint::FromWorld(from), AttractorPoint(), splashParticlesAmount, splashDuration);
}
void AttractableParticlesSystemUI::Play(glm::vec3 from, int amount) {
    PlayBurst(CanvasPoint::FromWorld(from), AttractorPoint(), amount, splashDuration);
}
void AttractableParticlesSystemUI::Play(glm::vec3 from, glm::vec3 to) {
    Play(from, to, splashParticlesAmount, splashDuration);
}
void AttractableParticlesSystemUI::Play(glm::vec3 from, glm::vec3 to, int amount) {
    Play(from, to, amount, splashDuration);
}
void AttractableParticlesSystemUI::Play(glm::vec3 from, glm::vec3 to, int amount, float duration) {
    PlayBurst(CanvasPoint::FromWorld(from), CanvasPoint::FromWorld(to), amount, duration);
}

void AttractableParticlesSystemUI::PlayBurst(glm::vec2 a, glm::vec2 b, int amount, float duration) {
    // Hidden with its window (the HUD under a reward card or the settings): nothing to show, as a
    // burst in flight is stopped by the same deactivation.
    if (!gameObject()->ActiveInHierarchy()) return;
    // Written as a negation so that NaN is caught along with zero and negative values; Burst
    // divides by half the duration.
    if (!(duration > 0)) {
        Log::Warning("AttractableParticlesSystemUI: burst duration ", duration, " is not positive; using ",
                     splashDuration);
        duration = splashDuration > 0 ? splashDuration : 1;
    }
    // A negative amount becomes 0, as Burst casts it to size_t. An empty burst still runs its full
    // time. Ids start at 1, which keeps 0 free for pooled icons.
    StartRoutine(Burst(a, b, std::max(0, amount), duration, ++nextBurst_));
}

Routine AttractableParticlesSystemUI::Burst(glm::vec2 a, glm::vec2 b, int amount, float duration,
                                            uint64_t id) {
    // Take the icons, all at A with scale 0.
    std::vector<AttractableParticleUI*> burst;
    burst.reserve(static_cast<size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        if (pooledParticles.empty()) CreateParticles(1);
        AttractableParticleUI* p = pooledParticles.back();
        pooledParticles.pop_back();
        burst.push_back(p);
        activeParticles.push_back(p);
        p->burst = id;
        p->gameObject()->SetActive(true);
        if (p->image)
            p->image->sprite =
                sprites.empty()
                    ? Sprite{}
                    : sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))];
        p->Place(a, glm::vec3(0));
    }
    auto owned = [id](AttractableParticleUI* p) { return p->burst == id; };
    // Aim every icon from where it is now.
    auto aim = [&](bool popOut) {
        for (AttractableParticleUI* p : burst) {
            if (!owned(p)) continue;
            // Starting from the current point and scale lets the second phase carry on without a
            // jump, even for icons whose randomization left them short of the first target.
            p->initialScreenPoint = p->Point();
            p->initialScale = p->CurrentScale();
            p->targetScreenPoint = popOut ? a + Random::InsideUnitCircle() * splashRadius : b;
            p->targetScale = glm::vec3(popOut ? 1.f : 0.f);
        }
    };
    const float h = duration * 0.5f;
    for (int phase = 0; phase < 2; ++phase) {
        aim(phase == 0);
        float elapsed = 0;
        while (elapsed <= h) {
            elapsed += Time::DeltaTime();
            // With a duration of 1, h is 0.5; at elapsed 0.25, x is 0.5 and e is about 0.71 on the
            // way out or 0.29 on the way in.
            const float x = elapsed / h;
            const float e = phase == 0 ? std::sin(x * HalfPi) : 1 - std::cos(x * HalfPi); // out sine, in sine
            // A randomization of 1.1 brings an icon to its target early and 0.9 makes it lag; the
            // clamp stops the fast ones from flying past.
            for (AttractableParticleUI* p : burst)
                if (owned(p)) p->Step(std::clamp(e * p->randomization, 0.f, 1.f));
            co_await NextFrame{};
        }
    }
    for (AttractableParticleUI* p : burst)
        if (owned(p)) Return(p);
    // Raised after the icons are back, so a handler that starts another burst can reuse them.
    OnCompleted.Raise();
}
