#include "platform/render/RenderFrame.h"

#include <algorithm>

void WorldQuadList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void WorldQuadList::AddQuad(const glm::vec3 (&c)[4], const glm::vec4& uv, const glm::vec4& color,
                            const std::shared_ptr<const Bitmap>& texture, BlendMode blend, SdfParams sdf) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({c[0], {uv.x, uv.y}, color});
    vertices_.push_back({c[1], {uv.z, uv.y}, color});
    vertices_.push_back({c[2], {uv.z, uv.w}, color});
    vertices_.push_back({c[3], {uv.x, uv.w}, color});
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Emit(texture, blend, sdf, first, 6);
}

void WorldQuadList::AddTriangles(const WorldVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                 size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                                 BlendMode blend, SdfParams sdf) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    const size_t usable = indexCount - indexCount % 3;
    for (size_t i = 0; i < usable; ++i)
        indices_.push_back(base + std::min<uint32_t>(indices[i], static_cast<uint32_t>(vertexCount - 1)));
    Emit(texture, blend, sdf, first, static_cast<uint32_t>(usable));
}

void WorldQuadList::Emit(const std::shared_ptr<const Bitmap>& texture, BlendMode blend, SdfParams sdf,
                         uint32_t first, uint32_t count) {
    if (count == 0) return;
    if (!commands_.empty()) {
        WorldQuadCmd& last = commands_.back();
        if (last.texture == texture && last.blend == blend && last.sdf == sdf &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += count;
            return;
        }
    }
    commands_.push_back({texture, blend, sdf, first, count});
}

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
