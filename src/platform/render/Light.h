// Light: the scene's directional light (the sun). It shines along its transform's forward (+z).
//
//   auto* sun = go->AddComponent<Light>();
//   go->transform().SetEulerAngles({50, -30, 0});   // pitch down 50°, from the front left
//   sun->shadowStrength = 0.5f;
//
// Only the first enabled light is used. Cost: read once per frame.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Light : public Component {
public:
    glm::vec4 color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 0.8f;
    bool shadows = true;
    float shadowStrength = 0.6f; // 0 no shadow .. 1 black where fully shadowed

    glm::vec3 Direction() const; // world direction the light travels

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int registryIndex_ = -1;
};
