// UI canvas → frame.ui. Pending: the canvas (platform/ui) is not in this tree yet. When it lands,
// walk the canvas in draw order (hierarchy order) and for each visible graphic add to frame.ui:
//   images  → ui.AddImage({rect in screen pixels, sprite, colour, type, fill..., stencilComp})
//   texts   → ui.AddQuad(glyph corners, glyph uv rect, colour, glyph atlas image)
//   masks   → ui.BeginMask(showMaskGraphic); mask graphic; ui.BeginMaskContent(); children; ui.EndMask();
//   groups  → ui.PushAlpha(group alpha); children; ui.PopAlpha();
// An image whose material has stencilComp NotEqual (the inverted mask) passes it as stencilComp.
#include "platform/render/FrameSources.h"

void GatherCanvas(Scene&, RenderFrame&) {}
