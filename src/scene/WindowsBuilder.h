// WindowsBuilder: the game's modal windows and the tutorial overlay, on the canvas BuildHud made —
// the settings, completed, game-over and loading windows beside the HUD, the tutorial overlay and
// its closing popup above them — and the publisher-SDK bridge that opens the loading window and
// then the HUD.
//
//   HUD* hud = BuildHud(scene);
//   BuildWindows(scene, *hud, data.windows);   // after the level, so the bridge starts last
//
// Sizes are canvas units of the 1080 x 1920 reference; every touch target is at least 120 units.
#pragma once

class HUD;
class Scene;
struct WindowsData;

void BuildWindows(Scene& scene, HUD& hud, const WindowsData& data);
