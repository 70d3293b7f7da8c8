// Wobble: jelly-like squash and stretch of a transform's scale. It wobbles hard when kicked or when
// its object comes to rest after moving (a landing), and keeps a faint idle wobble; the volume stays
// about the same (taller means thinner).
//
//   auto* w = jelly->AddComponent<Wobble>();
//   w->target = &look->transform();      // a visual child, so carriers can scale the root
//   w->Kick();
//
// Cost: a sine and a scale write per object per frame; no write while the target's renderer is out of
// sight (MeshRenderer::NearSight), nothing while its scene is not drawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/vec3.hpp>

class MeshRenderer;
class Transform;

class Wobble : public Component {
public:
    Transform* target = nullptr; // its own transform when empty
    float amount = 0.18f;        // stretch share of a full kick
    float frequency = 5;         // wobbles per second
    float damping = 5;           // per second; a kick fades by e^(-damping·t)
    float idleAmount = 0.025f;   // stretch share while nothing happens
    float restSpeed = 0.3f;      // units per second under which the object counts as at rest

    Wobble() { executionOrder = 700; } // after the moves of the frame

    void Kick(float strength = 1);
    float Amplitude() const { return amplitude_; }
    float Stretch() const { return stretch_; } // the y stretch share applied in the last frame

    void OnStart() override; // takes the rest scale
    void LateUpdate() override;

private:
    Transform& Target() const;
    glm::vec3 baseScale_{1};
    Ref<MeshRenderer> look_; // the target's, when it has one
    glm::vec3 lastPosition_{0};
    float amplitude_ = 0;
    float time_ = 0;
    float stretch_ = 0;
    bool moving_ = false;
    bool hasLast_ = false;
};
