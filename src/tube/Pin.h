// Pin: a pull-able peg of the tubes machine. Held (the level controller's moveable probe), it moves
// back along its own forward axis as fast as the pointer drags against that axis on screen; within
// the threshold of its pull-out point it slides away and hides. Idle, it shakes to invite a pull.
//
//   pin->pulloutLocalPoint = {0, 0, -0.6f};   // scene data; its colliders decide what it holds back
//
// Cost: one dot product per frame while held; the shake is one tween.
#pragma once

#include "tube/Moveable.h"

#include <glm/vec3.hpp>

class Pin : public Moveable {
public:
    glm::vec3 pulloutLocalPoint{0.f};
    float pulloutThreshold = 0.01f; // squared distance
    glm::vec3 pulloutWorldPoint{0.f};

    void StartMovement() override;
    void StopMovement() override;
    void PlayShake();
    void StopShake();
    void UpdateMovement();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateMovement(); }
};
