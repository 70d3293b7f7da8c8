/*
 * Gathers textured world triangles into shared vertex and index arrays and groups them into draw
 * commands, and resets a whole frame for reuse. AddQuad passes its corners on to AddTriangles,
 * which appends the geometry and then lengthens the last command or starts a new one, so drawing
 * keeps the order of adding.
 */
#include "platform/render/RenderFrame.h"

#include <algorithm>

void WorldQuadList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void WorldQuadList::AddQuad(const glm::vec3 (&c)[4], const glm::vec4& uv, const glm::vec4& color,
                            const std::shared_ptr<const Bitmap>& texture, BlendMode blend, SdfParams sdf) {
    const WorldVertex v[4] = {{c[0], {uv.x, uv.y}, color},
                              {c[1], {uv.z, uv.y}, color},
                              {c[2], {uv.z, uv.w}, color},
                              {c[3], {uv.x, uv.w}, color}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, texture, blend, sdf);
}

void WorldQuadList::AddTriangles(const WorldVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                 size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                                 BlendMode blend, SdfParams sdf) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    // Glyph sampling needs both active sdf values and an atlas; without a texture the vertices are
    // drawn white.
    const bool glyph = sdf.Active() && texture;
    const TexelSource source{glyph     ? TexelGlyph
                             : texture ? TexelTexture
                                       : TexelWhite,
                             sdf.edge, sdf.valuePerPixel};
    for (size_t i = 0; i < vertexCount; ++i) {
        vertices_.push_back(vertices[i]);
        vertices_.back().source = source;
    }
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    // An incomplete last triangle is dropped: 8 indices count as 6. Indices past the caller's
    // vertices are clamped to its last one, so they can't reach another piece's.
    const size_t usable = indexCount - indexCount % 3;
    for (size_t i = 0; i < usable; ++i)
        indices_.push_back(base + std::min<uint32_t>(indices[i], static_cast<uint32_t>(vertexCount - 1)));
    if (usable == 0) return;
    WorldQuadCmd piece;
    piece.blend = blend;
    piece.firstIndex = first;
    piece.indexCount = static_cast<uint32_t>(usable);
    (glyph ? piece.glyphs : piece.texture) = texture;
    if (!commands_.empty()) {
        // Only the last command may grow, as joining an earlier one would change the drawing
        // order. JoinTextures is tested last, so a different blend mode leaves that command's
        // textures untouched.
        WorldQuadCmd& last = commands_.back();
        if (last.blend == blend && last.firstIndex + last.indexCount == first &&
            JoinTextures(last.texture, last.glyphs, piece.texture, piece.glyphs)) {
            last.indexCount += piece.indexCount;
            return;
        }
    }
    commands_.push_back(std::move(piece));
}

// Camera, matrices, clear colour, settings and shadow map size keep their old values; hasCamera =
// false marks the camera as not yet set for the new frame.
void RenderFrame::Clear() {
    hasCamera = false;
    light = {};
    instances.clear();
    opaque.clear();
    shadow.clear();
    transparent.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    dynamicBatches.clear();
    lineVertices.clear();
    lineIndices.clear();
    lineBatches.clear();
    worldQuads.Clear();
    ui.Clear();
    counts = {};
}
