// OvenLook: shows a container as the oven it is — its door window glows and its chimney steams for a
// moment after every bake (a bake is seen as pieces leaving the pile: nothing else takes them).
//
//   auto* look = go->AddComponent<OvenLook>();
//   look->container = &container;  look->window = windowRenderer;  look->steam = chimneyPuffs;
//
// Cost: per frame, one count compare and, while it cools, one colour blend.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec4.hpp>

class Container;
class MeshRenderer;
class ParticleSystem;

class OvenLook : public Component {
public:
    Container* container = nullptr;
    MeshRenderer* window = nullptr; // its own material's colour goes from cold to hot
    ParticleSystem* steam = nullptr;
    glm::vec4 cold{0.36f, 0.24f, 0.26f, 1}, hot{1, 0.55f, 0.12f, 1};
    float glowSeconds = 1.2f; // after a bake

    void Update() override;

private:
    int lastPieces = -1;
    float heat = 0; // 1 just after a bake, 0 cold
};
