// Conveyor: the belt between a line's tubes machine and its container. Its wind zone pushes every
// rigid body inside it toward the container; the belt looks like it moves by scrolling the texture of
// its renderer's second material (the renderer's own copy, so other belts keep theirs).
//
//   conveyor->Activate();      // scrolls, and the wind zone's object is switched on
//   zone->force = {0, 0, 3};   // newtons on each body inside, every physics step
//
// Off screen its line carries pieces without bodies (BeltTransit): `transitSeconds`,
// `maxPiecesInTransit` and `transitRate` say how long a piece takes from the shredder into the
// container, how many the belt holds at once and how many a second pour in; PointAlong puts them back
// on the belt when the line comes into view.
// Cost: one material write per frame while active; one AddForce per collider inside per step.
#pragma once

#include "platform/core/Component.h"
#include "station/IActivateable.h"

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
    float speed = 0;             // texture offset per second (scene data)
    float offset = 0;            // only grows, so the scroll carries on smoothly across activations
    float transitSeconds = 0.8f; // shredder to container, as the bodies take it (scene data)
    int maxPiecesInTransit = 64; // more than this at once and the belt spills (scene data)
    float transitRate = 20;      // pieces a second into the container at most (scene data)

    // A point in the wind zone, `along` (0..1) of its length in the wind's direction and `across`
    // (-1..1) of its half width to the side; the conveyor's own position without a zone.
    glm::vec3 PointAlong(float along, float across) const;

    bool IsActive() const override { return isActive; }
    void Activate() override;
    void Deactivate() override;

    void Update() override;

private:
    bool isActive = false;
};
