// Builds the scene's shared particle effects: cut hits, rope splashes, smoke and upgrade fireworks.
#pragma once

class Scene;

void BuildEffects(Scene& scene);
