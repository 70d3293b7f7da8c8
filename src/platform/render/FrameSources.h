// FrameSources: the hooks through which other engine parts add their drawables to a frame.
// FrameBuilder calls them in this order after the scene's own renderers. Each lives in its own
// file under platform/render/sources/ so the part that owns the data can fill it in alone.
//
//   GatherParticles       particle systems → frame.worldQuads as billboards (AppendBillboards)
//   GatherWorldGraphics   UI graphics outside any canvas (labels over the scene) → frame.worldQuads
//   GatherCanvas          every enabled UI canvas → frame.ui (DrawList2D)
//
// Cost: whatever each source costs; an empty source is one call.
#pragma once

class Scene;
struct RenderFrame;

void GatherParticles(Scene& scene, RenderFrame& frame);
void GatherWorldGraphics(Scene& scene, RenderFrame& frame);
void GatherCanvas(Scene& scene, RenderFrame& frame);
