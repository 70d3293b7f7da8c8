// Shredder: the box under the tubes that turns eaten rope into pieces. Its gears spin while it is
// active; its "Destroyer" colliders (children of this object) make tubes call SpawnPiece once per
// eaten particle, and fake production calls it directly.
//
//   Rigidbody* piece = shredder->SpawnPiece(*tube->RandomPiecePrefab(), particlePosition);
//   shredder->OnSpawned.Subscribe([](Rigidbody* piece) { ... });
//
// A piece template builds a root object with a Rigidbody (see TubesBuilder: a rounded box on the
// "Piece" layer, tagged "Piece", with an IPiece marker and the line's jelly colour). The copy is a
// child of the shredder, at the given x and y and the shredder's own depth.
// A piece that falls 10 m below the shredder (off the belt) is destroyed.
// While `carry` is set (its line is off screen) it is offered every piece first; a piece it takes is
// counted and announced without a body, and Release later gives such a piece its body.
// Cost: gears are a few transforms per frame; a spawn is one template instantiation; every 30th
// frame one pass over the pieces on their way.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "station/IActivateable.h"

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class Rigidbody;
class Transform;

class Shredder : public Component, public IActivateable {
public:
    std::vector<Transform*> gears; // scene data
    float gearsSpeed = 10;         // degrees per second

    Event<Rigidbody*> OnSpawned;                // with the new piece's body (null if none was made)
    std::function<bool(const Template&)> carry; // true: it took the piece, no body is made

    Shredder() { executionOrder = 1000; }

    bool IsActive() const override { return isActive_; }
    void Activate() override { isActive_ = true; }
    void Deactivate() override { isActive_ = false; }
    void SetIsActive(bool active) { isActive_ = active; }

    // The world position of a random gear (the shredder's own without gears).
    glm::vec3 RandomPoint() const;
    Rigidbody* SpawnPiece(const Template& piece, glm::vec3 position);
    // A piece spawned earlier without a body gets one at `position` (world), without counting again.
    Rigidbody* Release(const Template& piece, glm::vec3 position);
    int SpawnedCount() const { return spawned_; }

    void LateUpdate() override;

    static constexpr float FallLimit = 10;     // metres below the shredder
    static constexpr int FallCheckFrames = 30; // frames between looks for fallen pieces

private:
    void DropFallenPieces();

    bool isActive_ = false;
    int spawned_ = 0;
    int framesSinceFallCheck_ = 0;
};
