// Props that levels can place around the machines: Mover and MovingPlatform travel a loop of points
// (PointTraveller), RotatingPlatform keeps turning every physics step, IPiece marks a piece, and
// FinishRope counts the "Money" colliders entering its trigger, glows from empty to full and tears
// itself in two when full.
//
//   auto* mover = go->AddComponent<Mover>();  mover->target = &box->transform();  mover->points = {...};
//
// They act on their own from the moment they exist. Cost: one transform write per frame each.
#pragma once

#include "platform/core/Component.h"
#include "tube/PointPath.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Collider;
class MeshRenderer;
class Rope;
class Text;
class Transform;

class Mover : public PointTraveller<Component> {
public:
    Transform* target = nullptr;

    Mover() { moveSpeed = 0.1f; }

protected:
    Transform* Moved() const override { return target; }
};

class MovingPlatform : public PointTraveller<Component> {
public:
    Transform* target = nullptr;

protected:
    Transform* Moved() const override { return target; }
};

class RotatingPlatform : public Component {
public:
    float speed = 10;        // degrees per physics step
    glm::vec3 rotation{0.f}; // last written

    void FixedUpdate() override;
};

// Marks a piece; no data and no behaviour.
class IPiece : public Component {};

class FinishRope : public Component {
public:
    Rope* rope = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    Text* text = nullptr; // its parent is hidden at the end
    glm::vec4 emptyColor{1.f}, fullColor{1.f};
    int maxCount = 1;
    int currentCount = 0;
    bool isTorn = false;

    void Tear();
    void HideText();

    void OnTriggerEnter(Collider& other) override;
    void Update() override;
};
