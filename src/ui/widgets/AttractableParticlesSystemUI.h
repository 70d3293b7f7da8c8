// AttractableParticlesSystemUI: bursts of coin icons on the UI canvas that pop out around a point of
// the world and then fly into an attractor (by default the system's `attractor` rect).
//
//   UI::Instance->AttractableParticlesSystemUI->Play(vault->transform().Position(), 12);
//   system->OnCompleted.Subscribe([] { ... });   // at the end of every burst
//
// Icons come from a pool that grows without limit; overlapping bursts use disjoint icons. Each burst
// is a routine of the system: deactivating the system's object stops them, and enabling it returns
// every icon in flight to the pool; a burst asked of an inactive system is dropped. Motion runs on
// game time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/Sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class AttractableParticleUI;
class RectTransform;

class AttractableParticlesSystemUI : public Component {
public:
    RectTransform* attractor = nullptr;
    Template particlePrefab; // one icon; an AttractableParticleUI on its root
    Transform* container = nullptr;
    std::vector<Sprite> sprites;
    int poolSize = 64;
    int splashParticlesAmount = 20;
    float splashDuration = 1;
    float splashRadius = 20;
    std::vector<AttractableParticleUI*> pooledParticles;
    std::vector<AttractableParticleUI*> activeParticles;
    Event<> OnCompleted;

    // `from` and `to` are world positions.
    void Play(glm::vec3 from);
    void Play(glm::vec3 from, int amount);
    void Play(glm::vec3 from, glm::vec3 to);
    void Play(glm::vec3 from, glm::vec3 to, int amount);
    void Play(glm::vec3 from, glm::vec3 to, int amount, float duration);
    void Stop();
    void CreateParticles(int amount);

    void OnCreate() override;
    void OnEnable() override;

private:
    glm::vec2 AttractorPoint() const;
    void PlayBurst(glm::vec2 a, glm::vec2 b, int amount, float duration);
    Routine Burst(glm::vec2 a, glm::vec2 b, int amount, float duration, uint64_t id);
    void Return(AttractableParticleUI* p);

    uint64_t nextBurst_ = 0;
};
