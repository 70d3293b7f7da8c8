/*
 * Stores the points and material of a line and keeps it in its scene's RenderWorld line list while
 * enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

void LineRenderer::SetPositionCount(int count) {
    // Keeps the points that remain and adds new ones at the origin. The count is held to 0..65536,
    // so a negative one empties the line.
    positions_.resize(static_cast<size_t>(std::clamp(count, 0, 1 << 16)), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("LineRenderer: position ", index, " is outside 0..", PositionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index here returns zero without a warning.
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) {
    positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
}

void LineRenderer::OnEnable() {
    RenderWorld::Join(RenderWorld::Of(scene()).LineList(), this, registryIndex_);
}

void LineRenderer::OnDisable() {
    RenderWorld::Leave(RenderWorld::Of(scene()).LineList(), this, registryIndex_);
}
