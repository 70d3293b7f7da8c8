// LevelBuilder: turns checked scene data into the level's objects — the Level and its
// LevelController, its lines with their placeholder and built looks, and each line's stations as
// components, registered with the line (AddStation) in the order it goes over them. Stations get a pick box
// and placeholders a buy box for the controller's probes.
//
//   Level* level = BuildLevel(scene, data);   // inside or outside a build scope
//
// It also names the data's layers and sets the upgrade mode (through the controller). Each line and
// station gets its camera view, which registers with the CameraController: build the rig first
// (BuildGameScene does). Level tags and price labels come from BuildStationLabels; the conveyor and
// the stations' own parts are wired by the issues that build them.
// Cost: a few objects per line, once.
#pragma once

class Level;
class Scene;
struct SceneData;

Level* BuildLevel(Scene& scene, const SceneData& data);
