// Builds the game's scene: the scene-wide services, the camera, and (from the scene data) the level.
#pragma once

class Scene;
struct SceneData;

// Creates the services and the camera in `scene`, inside one build scope.
void BuildGameScene(Scene& scene);
// The same, then the level and the data's service settings (haptic gap), the labels over the
// stations and placeholders, and the screen UI with the HUD (which the line model and the level
// controller reach through their hooks).
void BuildGameScene(Scene& scene, const SceneData& data);
