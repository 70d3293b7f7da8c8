// FrameBuilder: turns the scene into a RenderFrame — culls, sorts and batches the mesh renderers,
// merges dynamic meshes, builds line ribbons and sprite quads, fits the shadow map, and calls the
// other drawable sources (particles, the UI). Knows nothing of GL.
//
//   FrameBuilder builder;                       // keep it: its scratch vectors are reused
//   builder.Build(scene, Camera::Main(), frame);
//
// Batching: renderers whose mesh, sub-mesh, shadow casting and Material::BatchKey agree become one
// instanced batch, whatever their colours. Cost: O(n log n) in visible renderers (one sort),
// one frustum test and one 128-byte instance record each; no allocation once warm.
#pragma once

#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class Scene;
class Camera;
class MeshRenderer;

class FrameBuilder {
public:
    // A null camera yields a frame with only the clear colour and the canvas.
    void Build(Scene& scene, const Camera* camera, RenderFrame& frame);
    void Build(Scene& scene, const CameraView* camera, RenderFrame& frame);

    int shadowMapSize = 2048;
    int maxDynamicVertices = 8192; // larger dynamic meshes keep their own buffer

private:
    struct Item {
        uint64_t key;
        float depth;
        uint32_t slot;
        bool mirrored;
        MeshRenderer* renderer;
        const Material* material;
        const glm::mat4* model;
    };
    void CollectMeshes(Scene& scene, RenderFrame& frame);
    // The item's instance, drawn with the last batch when that has the same mesh, sub-mesh and state.
    static void AppendInstance(RenderFrame& frame, std::vector<MeshBatch>& batches, const Item& it,
                               bool castShadows);
    void BuildOpaque(RenderFrame& frame);
    void BuildTransparent(RenderFrame& frame);
    void BuildDynamic(RenderFrame& frame);
    void BuildLines(Scene& scene, RenderFrame& frame);
    void BuildSprites(Scene& scene, RenderFrame& frame);
    void FitShadow(Scene& scene, RenderFrame& frame);

    std::vector<Item> opaque_, transparent_, dynamic_;
    std::vector<std::pair<uint64_t, uint32_t>> order_;
    std::vector<std::pair<float, int>> spriteOrder_;
    std::unordered_set<uint64_t> reportedInvalid_;
};

// Instance record of one renderer slot (also used by tests).
InstanceData MakeInstance(const glm::mat4& model, const Material& material, bool receiveShadows);
