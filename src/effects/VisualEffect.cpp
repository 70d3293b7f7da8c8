/*
 * Moves a particle system to a point and plays it at once, after a delay, or from a queue. Delayed
 * plays are tweens that call the immediate Play when they fire; queued points are taken one per
 * Update. All of them share one particle system, so each play moves the same effect.
 */
#include "effects/VisualEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

void VisualEffect::OnCreate() {
    particleSystem = gameObject()->GetComponent<ParticleSystem>();
    if (!particleSystem) Log::Warning("VisualEffect '", gameObject()->Name(), "' has no particle system");
}

void VisualEffect::Update() {
    if (!sequence || sequence->empty()) return;
    // A copy, since pop_front destroys the element a reference would point to.
    const glm::vec3 target = sequence->front();
    sequence->pop_front();
    Play(target);
}

void VisualEffect::OnDestroy() {
    // Delayed plays capture this, so they must end with the effect.
    Tweens::Kill(this);
}

bool VisualEffect::IsPlaying() const {
    return particleSystem && particleSystem->IsPlaying();
}

void VisualEffect::Play() {
    if (particleSystem) particleSystem->Play();
}

void VisualEffect::Play(const glm::vec3& target) {
    transform().SetPosition(target);
    Play();
}

void VisualEffect::Play(const glm::vec3& target, float delay) {
    Tweens::Sequence().SetId(this).AppendInterval(delay).AppendCallback([this, target] { Play(target); });
}

void VisualEffect::Play(const glm::vec3& target, const glm::vec4& color, float delay) {
    Tweens::Sequence().SetId(this).AppendInterval(delay).AppendCallback([this, target, color] {
        // Set before playing so this burst uses it; later plays keep the colour until it is set
        // again.
        SetColor(color);
        Play(target);
    });
}

void VisualEffect::PlaySequence(const glm::vec3& target) {
    if (!sequence) sequence.emplace();
    transform().SetPosition(target);
    sequence->push_back(target);
}

void VisualEffect::Initialize(const glm::vec3& position, ParticleSystem* ps) {
    transform().SetPosition(position);
    // A null ps keeps the particle system found on creation.
    if (ps) particleSystem = ps;
}

void VisualEffect::Stop() {
    if (particleSystem) particleSystem->Stop(true);
}

void VisualEffect::StopNow() {
    if (particleSystem) particleSystem->StopNow(true);
}

void VisualEffect::SetColor(const glm::vec4& color) {
    if (particleSystem) particleSystem->startColor = {color, glm::vec4(color.r, color.g, color.b, 0.25f)};
}
