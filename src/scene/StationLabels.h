// StationLabels: the world-space labels of a built level — a LevelTag floating over every station
// (level, and a badge while its next step is affordable) and the price label on every line's
// placeholder. Labels turn to read square-on to the camera.
//
//   BuildStationLabels(scene, *level);   // after BuildLevel, in the same build scope
//
// Sizes are LabelLayout's (world units). Cost: a few objects per station, once.
#pragma once

#include <glm/vec2.hpp>

class Level;
class Scene;

struct LabelLayout {
    static constexpr float Gap = 0.6f;           // from the top of a station's pick box to its tag
    static constexpr float DefaultHeight = 2.5f; // a station without a pick box
    static constexpr glm::vec2 Tag{2.8f, 0.9f};  // the tag's card
    static constexpr float TagFont = 0.52f;      // 12 CSS pixels on a 360-pixel-wide phone
    static constexpr float Badge = 0.6f;         // the upgrade badge beside the card
    static constexpr float BadgePulse = 1.25f;   // its pulse's scale: it stays beside the card
    static constexpr float PriceHeight = 1.6f;   // the placeholder's price over its origin
    static constexpr float PriceFont = 1.0f;
    static constexpr glm::vec2 Plate{4.4f, 2.4f}; // the price card: the coin and price over "Buy"
};

void BuildStationLabels(Scene& scene, Level& level);
