// Fireworks: a series of bursts of one particle system at random points of the screen, a fixed
// distance in front of a camera (or around the object's starting point in the world).
//
//   fireworks->count = 5;  fireworks->delay = 0.3f;
//   fireworks->StartFireworks();          // restarts a running series from its first rule
//   fireworks->StopFireworksNow();        // no more bursts, sparks gone
//
// Cost: one routine (or one tween sequence) per running series; a burst is one Play.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/particles/ParticleSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class Fireworks : public Component {
public:
    // A viewport rectangle (0..1 from the bottom left) a burst lands in.
    struct Vector2Random {
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    };

    float delay = 0;    // seconds between bursts
    Ref<Camera> camera; // the main camera when empty
    float distanceFromCamera = 0;
    std::vector<Vector2Random> optinalRules; // where the first bursts go, in order
    int count = 0;                           // bursts per start; 0 never stops
    glm::vec2 viewportScale{1, 1};           // the other bursts: random * scale + offset
    glm::vec2 viewportOffset{0, 0};
    float worldRadius = 2;
    RoutineHandle fireworksCor;
    Ref<ParticleSystem> fireworksPS; // the one on this object, taken on creation
    glm::vec3 initialPosition{0};    // world position on creation
    Event<> OnPlay;

    void StartFireworks();
    void StartFireworksWorld();
    void StopFireworks();
    void StopFireworksNow();
    void PlayAtViewportPosition(const Vector2Random& rule);
    void PlayRandom();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine Series();
    void PlayAtViewport(float x, float y);
    void PlayBurst();
};
