// VisualEffect: a shared one-shot effect that moves its particle system to a point and plays it.
// PlaySequence queues points so that several plays asked for in one frame come out one per frame
// (a swipe that cuts three tubes shows three hits, not one).
//
//   ParticlesController::Instance->HitPS->PlaySequence(midPoint);
//   ParticlesController::Instance->SplashPS->Play(position);
//
// Cost: one queue pop and one Play per frame while points wait; delayed plays are tweens with this
// effect as their id.
#pragma once

#include "platform/core/Component.h"
#include "platform/particles/ParticleSystem.h"

#include <deque>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

class VisualEffect : public Component {
public:
    Ref<ParticleSystem> particleSystem;            // the one on this object, taken on creation
    std::optional<std::deque<glm::vec3>> sequence; // points still to play, oldest first

    bool IsPlaying() const;
    void Play();
    void Play(const glm::vec3& target);
    void Play(const glm::vec3& target, float delay);
    void Play(const glm::vec3& target, const glm::vec4& color, float delay);
    // Stands the effect at target now; plays it there on a later frame, one queued point per frame.
    void PlaySequence(const glm::vec3& target);
    void Initialize(const glm::vec3& position, ParticleSystem* ps = nullptr);
    void Stop();    // children included; live particles finish
    void StopNow(); // children included; particles vanish
    // Start colour random between color and the same colour at alpha 0.25.
    void SetColor(const glm::vec4& color);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};
