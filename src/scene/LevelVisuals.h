// Gives the level its look: a floor, the sun, and a soft toy shape for every station and for-sale
// placeholder, sized from the same boxes the probes hit (so what you see is what you can tap).
#pragma once

#include <glm/vec4.hpp>

class Scene;
class Level;
struct SceneData;

// What texts over the scene mostly stand on.
inline constexpr glm::vec4 FloorColor{0.96f, 0.9f, 0.92f, 1};

void BuildLevelVisuals(Scene& scene, Level& level, const SceneData& data);
