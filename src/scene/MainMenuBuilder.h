// MainMenuBuilder: the main menu window in the game's look — level caption, a horizontal level map
// (items, current-level pointer and icon rows from templates) in a clipped strip, the tap-to-play
// button and the settings button — under the canvas's window area.
//
//   MainMenu* menu = BuildMainMenu(scene, UI::Instance->Content->transform(), /*currentLevel=*/3);
//
// The menu starts closed (closeOnStart); the caller opens it. Sizes are canvas units of the 1080 x 1920
// portrait reference. Cost: set-up only.
#pragma once

class MainMenu;
class Scene;
class Transform;

struct MainMenuLayout {
    static constexpr float Item = 120;      // a level item's circle
    static constexpr float ItemGap = 60;    // the connector between two items
    static constexpr float MapHeight = 260; // the clipped strip
    static constexpr float IconSize = 56;   // an icon row's height
};

MainMenu* BuildMainMenu(Scene& scene, Transform& content, int currentLevel);
