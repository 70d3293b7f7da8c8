// TextDraw: laid-out texts (TextLayout) as glyph quads — into the canvas draw list (screen pixels)
// or into world space — sampling the text engine's distance-field atlas.
//
//   layout.Update(engine, "最大等级", style, {600, 160});
//   TextDraw::AddText(frame.ui, engine, layout, {x, y}, 1.f, style.color);       // canvas
//   TextDraw::AddWorldText(frame.worldQuads, engine, layout, model, style.color);  // world
//
// Cost: four vertices per glyph; an atlas page is copied into its Image only when it changed.
#pragma once

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/text/TextLayout.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <memory>

namespace TextDraw {

// An atlas page as an Image the renderer uploads (rows as the atlas stores them; sample at its UVs).
std::shared_ptr<const Image> PageImage(const TextEngine& engine, int page);
SdfParams Sdf(const TextEngine& engine);

// The layout's rect with its bottom-left corner at origin, `scale` pixels per layout unit, then
// `transform` (rotation, canvas scale).
void AddText(DrawList2D& list, TextEngine& engine, const TextLayout& layout, glm::vec2 origin, float scale,
             const glm::vec4& color, const glm::mat3& transform = glm::mat3(1.f));
// Layout units are mapped by model: x right, y up in the model's xy plane.
void AddWorldText(WorldQuadList& list, TextEngine& engine, const TextLayout& layout, const glm::mat4& model,
                  const glm::vec4& color);

} // namespace TextDraw
