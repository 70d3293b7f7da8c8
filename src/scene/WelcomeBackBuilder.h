// WelcomeBackBuilder: the time-away service (OfflineEarnings, numbers from the data's "offline") and
// its welcome-back window, in the window area below the loading window, with its opener on the canvas.
#pragma once

class HUD;
class Scene;
struct OfflineData;

void BuildOfflineEarnings(Scene& scene, HUD& hud, const OfflineData& data);
