#include "platform/render/RenderFrame.h"

void WorldQuadList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void WorldQuadList::AddQuad(const glm::vec3 (&c)[4], const glm::vec4& uv, const glm::vec4& color,
                            const std::shared_ptr<const Image>& texture, BlendMode blend, SdfParams sdf) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({c[0], {uv.x, uv.y}, color});
    vertices_.push_back({c[1], {uv.z, uv.y}, color});
    vertices_.push_back({c[2], {uv.z, uv.w}, color});
    vertices_.push_back({c[3], {uv.x, uv.w}, color});
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (!commands_.empty()) {
        WorldQuadCmd& last = commands_.back();
        if (last.texture == texture && last.blend == blend && last.sdf == sdf &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += 6;
            return;
        }
    }
    commands_.push_back({texture, blend, sdf, first, 6});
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
