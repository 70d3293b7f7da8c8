/*
 * Runs one endless routine that asks the container for a bake, pulses the machine and rests.
 * Activation and visibility arrive separately, so Activate and OnEnable both try to start it, and
 * StartBacking goes ahead only once both hold. It stops any earlier routine first, so two loops
 * never compete for the same pieces.
 */
#include "container/AutoBaker.h"

#include "container/Container.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "station/Sellable.h"

#include <algorithm>
#include <memory>

void AutoBaker::Activate() {
    isActive = true;
    StartBacking();
}

void AutoBaker::Deactivate() {
    isActive = false;
    StopBacking();
}

void AutoBaker::StartBacking() {
    if (!isActive || !gameObject()->ActiveInHierarchy()) return;
    JL_ASSERT(container, "AutoBaker: not wired to its container");
    StopBacking();
    backing = StartRoutine(Backing());
}

void AutoBaker::StopBacking() {
    if (backing) StopRoutine(backing);
}

void AutoBaker::Show() {
    gameObject()->SetActive(true);
}

void AutoBaker::Hide() {
    gameObject()->SetActive(false);
}

// Each step scales from the starting size, and the clamp makes the last one land on the target:
// with 0.15 second frames the fractions are 0.75, then 1.
Routine AutoBaker::Pulse(glm::vec3 to) {
    const glm::vec3 from = transform().LocalScale();
    float elapsed = 0;
    while (elapsed <= PulseTime) {
        elapsed += Time::DeltaTime();
        transform().SetLocalScale(from + (to - from) * std::min(elapsed / PulseTime, 1.f));
        co_await NextFrame{};
    }
}

Routine AutoBaker::Backing() {
    for (;;) {
        if (!container || !container->CanBake()) {
            co_await WaitSeconds{delay};
            continue;
        }
        // Shared with the callback: a bake outlives a stopped routine.
        auto done = std::make_shared<bool>(false);
        if (suckPs) suckPs->Play();
        const glm::vec3 suck = suckPoint ? suckPoint->Position() : transform().Position();
        const glm::vec3 exit = exitPoint ? exitPoint->Position() : transform().Position();
        Ref<AutoBaker> self = this;
        // The bake may finish after the baker is gone, hence the Ref. A null sellable means
        // nothing was baked, so the exit effect stays off.
        container->StartBaking(suck, exit, [self, done](Sellable* s) {
            *done = true;
            AutoBaker* baker = self.Get();
            if (!baker) return;
            if (s && baker->exitPs) baker->exitPs->Play();
            if (baker->suckPs) baker->suckPs->Stop();
        });
        co_await Pulse(glm::vec3(PulseScale));
        co_await Pulse(glm::vec3(1.f));
        while (!*done)
            co_await NextFrame{};
        co_await WaitSeconds{delay};
    }
}
