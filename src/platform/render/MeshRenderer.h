// MeshRenderer: draws a mesh with one material per sub-mesh at its object's transform.
//
//   auto* r = go->AddComponent<MeshRenderer>();
//   r->SetMesh(ProceduralMesh::RoundedBox({1, 1, 1}, 0.2f));
//   r->SetSharedMaterial(jellyMaterial);          // shared: editing it changes every user
//   r->material()->color = red;                   // first access copies: only this renderer turns red
//   r->SetEnabled(false);                         // draws nothing (the object stays active)
//
// Material slot i draws sub-mesh min(i, last). Cost: registration on enable/disable only; the
// renderer reads the fields once per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderGroup.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

class MeshRenderer : public Component {
public:
    MeshRenderer();

    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }

    // Shared materials: no copy is made.
    const std::shared_ptr<Material>& sharedMaterial() const { return materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot index, made on first access (null for a missing slot).
    Material* material(int index = 0);
    std::vector<Material*> materials();
    bool HasMaterialInstance(int index = 0) const;

    bool castShadows = true;
    bool receiveShadows = true;

    // Axis-aligned box around the mesh in world space (empty at the origin without a mesh).
    Bounds WorldBounds() const;
    // Whether the last frame built found it in the camera's sight or near it (true until one has, and
    // again on enable): looks nothing else reads, such as a wobble, may rest while it is false.
    bool NearSight() const { return nearSight_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnHierarchyChanged() override { group_.Reset(); }

private:
    friend class RenderWorld;
    friend class FrameBuilder;
    RenderGroupLink group_;
    std::shared_ptr<const Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    int registryIndex_ = -1;
    bool nearSight_ = true;
};

// The world box of a local box under a transform matrix (for culling).
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);
