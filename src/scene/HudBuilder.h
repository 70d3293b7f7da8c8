// HudBuilder: the screen UI of the game — the canvas root (RectTransform, Canvas, GraphicRaycaster,
// UI) with the dimmer, the window area and the banner place, and in it the HUD: its line group
// (empty) and station group (the upgrade panel), the gold counter at the top, the back and settings
// buttons and the two line arrows. The HUD registers itself as the game's IHud.
//
//   HUD* hud = BuildHud(scene);   // inside the game's build scope, after the services
//
// Sizes and anchors are HudLayout's, in canvas units of the 1080 x 1920 portrait reference; every
// touch target is at least 120 units. Cost: set-up only.
#pragma once

#include <glm/vec2.hpp>

class HUD;
class Scene;

struct HudLayout {
    static constexpr float Margin = 40; // from the screen edges
    static constexpr float Top = 60;    // from the top edge (status bars)
    static constexpr glm::vec2 Gold{400, 130};
    static constexpr glm::vec2 Back{240, 140};
    static constexpr glm::vec2 Settings{140, 140};
    static constexpr glm::vec2 Arrow{150, 150};
    static constexpr float ArrowGap = 110; // each arrow's centre above or below the screen's middle
    static constexpr float Badge = 56;     // the back button's indicator
    static constexpr float BannerHeight = 150;
    static constexpr float DimmerAlpha = 0.55f;
    static constexpr float WindowAnimTime = 0.3f;
};

HUD* BuildHud(Scene& scene);
