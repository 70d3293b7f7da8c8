// Gives the level its look: a floor, the sun, and a soft toy shape for every station and for-sale
// placeholder, sized from the same boxes the probes hit (so what you see is what you can tap).
#pragma once

#include <vector>

class Scene;
class Level;
struct ColorThemeData;
struct LineData;

// `lines` are the level's data; the theme (optional) colours the floors and the for-sale pads.
void BuildLevelVisuals(Scene& scene, Level& level, const std::vector<LineData>& lines,
                       const ColorThemeData* theme);
