// LevelBuilder: turns checked scene data into the level's objects — the LevelController, the
// LevelsGenerator with a template per level of the data, and (from a template) a Level with its lines,
// their placeholder and built looks, labels, and each line's stations as components, registered with
// the line (AddStation) in the order it goes over them. Stations get a pick box and placeholders a
// buy box for the controller's probes.
//
//   Level* level = BuildLevel(scene, data);   // spawns the saved level; inside or outside a build scope
//
// It also names the data's layers and sets the upgrade mode (through the controller). Each line and
// station gets its camera view, which registers with the CameraController: build the rig first
// (BuildGameScene does). Level tags and price labels come from BuildStationLabels; the conveyor and
// the stations' own parts are wired by the issues that build them.
// Cost: a few objects per line, once.
#pragma once

#include "platform/core/Scene.h"

#include <memory>

class Level;
struct LevelData;
struct SceneData;

Level* BuildLevel(Scene& scene, const SceneData& data);
// Builds `level` under the template's root (the scene-wide settings come from `scene`).
Template LevelTemplate(std::shared_ptr<const SceneData> scene, LevelData level);
