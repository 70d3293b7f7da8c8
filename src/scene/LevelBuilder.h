// LevelBuilder: turns checked scene data into the level's objects — the Level, its lines with their
// placeholder and built looks, and the three stations of each line as components.
//
//   Level* level = BuildLevel(scene, data);   // inside or outside a build scope
//
// It also names the data's layers and sets the upgrade mode. Each line and station gets its camera
// view, which registers with the CameraController: build the rig first (BuildGameScene does).
// Level tags, price labels, the conveyor and the stations' own parts are wired by the issues that
// build them.
// Cost: a few objects per line, once.
#pragma once

class Level;
class Scene;
struct SceneData;

Level* BuildLevel(Scene& scene, const SceneData& data);
