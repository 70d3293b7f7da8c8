// Saw obstacles: a blade that spins about its pivot's z (Saw, StaticSaw) and one that also travels a
// loop of points (MoveableSaw). Rope that touches a collider tagged "Saw" is eaten without a piece
// (see Tube).
//
//   auto* saw = go->AddComponent<MoveableSaw>();
//   saw->pivot = &blade->transform();  saw->points = {&a->transform(), &b->transform()};
//
// Cost: one transform write per frame; a moving saw adds one routine step.
#pragma once

#include "platform/core/Component.h"
#include "tube/PointPath.h"

#include <glm/vec3.hpp>

class Transform;

class Obstacle : public Component {};

class Saw : public Obstacle {
public:
    Transform* pivot = nullptr; // what spins (scene data)
    float spinSpeed = 350;      // degrees per second
    glm::vec3 rotation{0.f};    // the pivot's local Euler angles last read

    void Update() override;
};

class StaticSaw : public Saw {};

class MoveableSaw : public PointTraveller<Saw> {
protected:
    Transform* Moved() const override { return pivot; }
};
