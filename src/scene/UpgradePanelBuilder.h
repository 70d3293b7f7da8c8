// UpgradePanelBuilder: the HUD's upgrade panel as a card across the bottom of the screen — level and
// gift at the top, the next upgrade's description, the level slots, the step bar, the sale price
// bottom left and the big upgrade button (price and coin) bottom right.
//
//   UpgradeInfoPanel* panel = BuildUpgradeInfoPanel(scene, stationGroup->transform());
//
// Sizes are PanelLayout's (canvas units). Cost: set-up only.
#pragma once

#include <glm/vec2.hpp>

class Scene;
class Transform;
class UpgradeInfoPanel;

struct PanelLayout {
    static constexpr float Margin = 40;  // from the screen edges and inside the card
    static constexpr float Height = 640; // the card
    static constexpr float Radius = 56;  // its corners
    static constexpr glm::vec2 Button{460, 180};
    static constexpr glm::vec2 Gift{110, 110};
    static constexpr float SlotsHeight = 40, BarHeight = 44;
};

UpgradeInfoPanel* BuildUpgradeInfoPanel(Scene& scene, Transform& parent);
