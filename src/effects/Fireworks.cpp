/*
 * Plays a series of bursts by moving this object and then playing its one particle system.
 * StartFireworks runs the series as a routine that aims through a camera, while
 * StartFireworksWorld runs it as a looping tween around the starting position. Both end in
 * PlayBurst, and StopFireworks ends either kind.
 */
#include "effects/Fireworks.h"

#include "effects/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

void Fireworks::OnCreate() {
    fireworksPS = gameObject()->GetComponent<ParticleSystem>();
    if (!fireworksPS) Log::Warning("Fireworks '", gameObject()->Name(), "' has no particle system");
    initialPosition = transform().Position();
}

void Fireworks::OnDestroy() {
    // The tween's callback captures this, so it must not outlive the component.
    if (fireworksPS) Tweens::Kill(fireworksPS.Get());
}

void Fireworks::StartFireworks() {
    StopRoutine(fireworksCor);
    fireworksCor = StartRoutine(Series());
}

Routine Fireworks::Series() {
    for (int i = 0;; ++i) {
        // With count 3, passes 0, 1 and 2 burst and pass 3 ends the routine; a negative count ends
        // it at once.
        if (count != 0 && i >= count) co_return;
        // With two rules and count 5, bursts 0 and 1 follow the rules and 2 to 4 land at random.
        if (i < static_cast<int>(optinalRules.size()))
            PlayAtViewportPosition(optinalRules[static_cast<size_t>(i)]);
        else
            PlayRandom();
        co_await WaitSeconds{delay};
    }
}

void Fireworks::StartFireworksWorld() {
    if (!fireworksPS) {
        Log::Warning("Fireworks '", gameObject()->Name(), "' has no particle system to play");
        return;
    }
    if (count < 0) return; // a negative series is empty, as in StartFireworks
    const void* id = fireworksPS.Get();
    // Without this a second start would leave two sequences bursting side by side under the same
    // id.
    Tweens::Kill(id);
    // Each loop bursts first and waits afterwards; count 0 becomes -1, which loops without end.
    Tweens::Sequence()
        .SetId(id)
        .AppendCallback([this] {
            transform().SetPosition(initialPosition + Random::InsideUnitSphere() * worldRadius);
            PlayBurst();
        })
        .AppendInterval(delay)
        .SetLoops(count == 0 ? -1 : count);
    OnPlay.Raise();
}

void Fireworks::StopFireworks() {
    StopRoutine(fireworksCor);
    if (fireworksPS) Tweens::Kill(fireworksPS.Get());
}

void Fireworks::StopFireworksNow() {
    StopFireworks();
    if (fireworksPS) fireworksPS->StopNow(true);
}

void Fireworks::PlayAtViewportPosition(const Vector2Random& rule) {
    const float x = Random::Range(rule.xMin, rule.xMax);
    const float y = Random::Range(rule.yMin, rule.yMax);
    PlayAtViewport(x, y);
}

void Fireworks::PlayRandom() {
    // A scale of 0.5 with an offset of 0.25 keeps x between 0.25 and 0.75.
    const float x = Random::Value() * viewportScale.x + viewportOffset.x;
    const float y = Random::Value() * viewportScale.y + viewportOffset.y;
    PlayAtViewport(x, y);
}

void Fireworks::PlayAtViewport(float x, float y) {
    Camera* cam = camera ? camera.Get() : Camera::Main();
    if (cam)
        transform().SetPosition(cam->ViewportToWorldPoint({x, y, distanceFromCamera}));
    else
        Log::Warning("Fireworks '", gameObject()->Name(), "': no camera, bursting in place");
    PlayBurst();
}

void Fireworks::PlayBurst() {
    // Returning here also skips the pop, so no sound is heard without a burst.
    if (!fireworksPS) return;
    fireworksPS->Play();
    SoundController::Play(GameSound::Pop, 1, 0.15f);
}
