// Builds a line's tubes machine parts from TubesData: extruders with their hanging tubes and cutters,
// the shredder with its "Shredder"/"Destroyer" colliders, the piece template, the automatic saw and
// the pins; and sets up the scene's rope world and the piece layer's collisions.
#pragma once

struct LineData;
struct SceneData;
class Scene;
class TubesMachine;

// Rope settings and the layer matrix for pieces; after the layers are defined.
void ConfigureTubesWorld(Scene& scene, const SceneData& data);
// The machine's extruders, shredder, saw and pins under its object.
void BuildTubes(Scene& scene, TubesMachine& machine, const LineData& line, const SceneData& data);
