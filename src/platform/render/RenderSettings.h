// RenderSettings: the scene's ambient light, fog and sky gradient (one set per scene).
//
//   RenderSettings& rs = RenderSettings::Of(scene);
//   rs.skyTop = {0.55f, 0.75f, 1, 1}; rs.fogStart = 20; rs.fogEnd = 60;
//
// Colours are display colours (0..1). Cost: plain data, read once per frame.
#pragma once

#include <glm/vec4.hpp>

class Scene;

struct RenderSettings {
    // Hemisphere ambient: light from above, light bounced from below.
    glm::vec4 ambientColor{0.5f, 0.54f, 0.66f, 1.f};
    glm::vec4 ambientGroundColor{0.42f, 0.38f, 0.4f, 1.f};
    bool fog = true;
    glm::vec4 fogColor{0.98f, 0.86f, 0.88f, 1.f};
    float fogStart = 25.f; // distance from the camera
    float fogEnd = 90.f;
    // Sky gradient by view direction: straight up, the horizon, straight down.
    glm::vec4 skyTop{0.52f, 0.74f, 0.98f, 1.f};
    glm::vec4 skyHorizon{0.98f, 0.86f, 0.88f, 1.f};
    glm::vec4 skyBottom{0.9f, 0.8f, 0.86f, 1.f};
    float shadowDistance = 40.f; // shadows are drawn up to this far from the camera

    static RenderSettings& Of(Scene& scene);
    // The current scene's settings (a process-wide fallback when no scene exists).
    static RenderSettings& Current();
};
