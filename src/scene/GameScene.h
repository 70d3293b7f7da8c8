// Builds the game's scene: the scene-wide services, the camera, and (from the scene data) the level.
#pragma once

class Scene;
struct SceneData;

// Creates the services and the camera in `scene`, inside one build scope.
void BuildGameScene(Scene& scene);
// The same, then the level and the data's service settings (haptic gap).
void BuildGameScene(Scene& scene, const SceneData& data);
