/*
 * Binds a mesh and its material slots to an object and registers it with the scene's RenderWorld
 * while enabled. materials_ and instanced_ run in parallel: a set flag means the slot holds this
 * renderer's own clone, and setting shared materials clears it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

#include <glm/mat4x4.hpp>

MeshRenderer::MeshRenderer() : materials_{DefaultMaterial()}, instanced_{false} {}

// Touches slot 0 only; other slots keep their materials and flags.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    materials_.front() = material ? std::move(material) : DefaultMaterial();
    instanced_.front() = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // At least one non-null slot must remain, since front() and Clone() are used unchecked.
    if (materials.empty()) materials.push_back(DefaultMaterial());
    for (auto& m : materials)
        if (!m) m = DefaultMaterial();
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material* MeshRenderer::material(int index) {
    if (index < 0 || index >= static_cast<int>(materials_.size())) return nullptr;
    const auto i = static_cast<size_t>(index);
    if (!instanced_[i]) {
        auto copy = materials_[i]->Clone();
        copy->name += " (Instance)";
        // The clone replaces the shared pointer, so later calls return the same copy until the
        // slot is set again.
        materials_[i] = std::move(copy);
        instanced_[i] = true;
    }
    return materials_[i].get();
}

// Clones every slot still shared, even if the caller only reads.
std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    for (int i = 0; i < static_cast<int>(materials_.size()); ++i)
        out.push_back(material(i));
    return out;
}

bool MeshRenderer::HasMaterialInstance(int index) const {
    return index >= 0 && index < static_cast<int>(instanced_.size()) &&
           instanced_[static_cast<size_t>(index)];
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.f));
    // Absolute values give the largest reach along each world axis. Unit extents turned 45° about
    // y reach 0.707 + 0.707 = 1.414 in x.
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::abs(m[0][r]) * local.extents.x + std::abs(m[1][r]) * local.extents.y +
                         std::abs(m[2][r]) * local.extents.z;
    return out;
}

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the box has zero size at the object's position.
    if (!mesh_) return {transform().Position(), glm::vec3(0.f)};
    return TransformBounds(mesh_->LocalBounds(), transform().LocalToWorld());
}

void MeshRenderer::OnEnable() {
    nearSight_ = true;
    group_.Reset();
    RenderWorld::Join(RenderWorld::Of(scene()).MeshList(), this, registryIndex_);
}

void MeshRenderer::OnDisable() {
    RenderWorld::Leave(RenderWorld::Of(scene()).MeshList(), this, registryIndex_);
}
