// World-space texts → glyph quads. Pending: the text engine (platform/text) is not in this tree
// yet. When it lands, lay out each enabled world text and add one quad per glyph:
//   frame.worldQuads.AddQuad(corners, glyphUvRect, color, glyphAtlasImage);
// with the corners in world space (the text's transform applied; billboard if the text faces the
// camera). The glyph atlas is an Image (Alpha8 reads as white with that coverage).
#include "platform/render/FrameSources.h"

void GatherWorldTexts(Scene&, RenderFrame&) {}
