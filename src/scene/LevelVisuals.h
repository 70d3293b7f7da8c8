// Gives the level its look: a floor, the sun, and a soft toy shape for every station and for-sale
// placeholder, sized from the same boxes the probes hit (so what you see is what you can tap).
#pragma once

class Scene;
class Level;
struct SceneData;

void BuildLevelVisuals(Scene& scene, Level& level, const SceneData& data);
