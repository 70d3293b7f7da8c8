// Builds the game's scene: the scene-wide services, the camera, and (from the scene data) the level.
#pragma once

class Scene;

// Creates every object of the game in `scene`, inside one build scope.
void BuildGameScene(Scene& scene);
