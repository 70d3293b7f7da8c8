// TextDraw: the text engine's distance-field atlas as the renderer sees it — each page as a Bitmap
// (copied only when the page changed: the rows of its new glyphs, which the renderer then uploads
// alone) and the field's parameters for the glyph shader.
//
//   list.AddGlyph(corners, uvRect, colour, TextDraw::PageImage(engine, page), TextDraw::Sdf(engine));
//
// Cost: a compare per call for the page asked for last, else a map lookup; new glyphs' rows are
// copied once.
#pragma once

#include "platform/render/DrawList2D.h"
#include "platform/text/TextEngine.h"

#include <memory>

namespace TextDraw {

// An atlas page as a Bitmap the renderer uploads (rows as the atlas stores them; sample at its UVs).
std::shared_ptr<const Bitmap> PageImage(const TextEngine& engine, int page);
SdfParams Sdf(const TextEngine& engine);

} // namespace TextDraw
