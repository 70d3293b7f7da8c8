// Conveyor: the belt between a line's tubes machine and its container. Its wind zone pushes every
// rigid body inside it toward the container; the belt looks like it moves by scrolling the texture of
// its renderer's second material (the renderer's own copy, so other belts keep theirs).
//
//   conveyor->Activate();      // scrolls, and the wind zone's object is switched on
//   zone->force = {0, 0, 3};   // newtons on each body inside, every physics step
//
// Cost: one material write per frame while active; one AddForce per collider inside per step.
#pragma once

#include "line/IActivateable.h"
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

class Collider;
class MeshRenderer;

class WindZone : public Component, public IActivateable {
public:
    glm::vec3 force{0.f}; // scene data

    bool IsActive() const override { return isActive; }
    void Activate() override;
    void Deactivate() override;

    void OnTriggerStay(Collider& other) override;

private:
    bool isActive = false;
};

class Conveyor : public Component, public IActivateable {
public:
    MeshRenderer* renderer = nullptr; // the belt; its second material carries the belt texture
    WindZone* windZone = nullptr;
    float speed = 0;  // texture offset per second (scene data)
    float offset = 0; // only grows, so the scroll carries on smoothly across activations

    bool IsActive() const override { return isActive; }
    void Activate() override;
    void Deactivate() override;

    void Update() override;

private:
    bool isActive = false;
};
