// RenderFrame: everything one frame draws, as plain data — built by FrameBuilder (no GL), drawn by
// the window backend pass by pass:
//
//   shadow  → opaque instanced batches + merged dynamic meshes into the light's depth map
//   sky     → gradient behind everything
//   opaque  → instanced batches (one draw per mesh + material state), merged dynamic meshes
//   alpha   → transparent meshes far to near, then lines
//   world quads → sprites, world texts, particles (textured, far to near per source)
//   ui      → the canvas draw list
//
// Cost: the vectors keep their capacity between frames (Clear does not free).
#pragma once

#include "platform/camera/CameraMath.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

// Per-instance data of an instanced draw (128 bytes).
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;
    glm::vec4 texST;  // texture scale (xy) and offset (zw)
    glm::vec4 params; // smoothness, rim, texture strength, flags (1 unlit, 2 no received shadow)
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    SubMesh range;
    uint32_t materialKey = 0; // Material::BatchKey
    uint32_t firstInstance = 0, instanceCount = 0;
    bool castShadows = false;
    bool mirrored = false; // negative scale: the winding flips, so do the front faces
};

// Dynamic meshes are pre-transformed into one world-space stream.
struct DynamicVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 emission;
};

struct DynamicBatch {
    uint32_t materialKey = 0;
    glm::vec4 texST{1, 1, 0, 0};
    glm::vec4 params{0};
    uint32_t firstIndex = 0, indexCount = 0;
    bool castShadows = false;
};

struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
};

struct LineBatch {
    BlendMode blend = BlendMode::Opaque;
    uint32_t firstIndex = 0, indexCount = 0;
};

// Textured triangles in world space (sprites, world texts, particles); colour straight alpha.
struct WorldVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    TexelSource source{}; // set by the list
};

// Like DrawCmd2D: images and glyphs share a call until a second texture or atlas comes in.
struct WorldQuadCmd {
    std::shared_ptr<const Bitmap> texture; // what the image vertices sample; null: none of them do
    std::shared_ptr<const Bitmap> glyphs;  // what the glyph vertices sample; null: none in it
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0, indexCount = 0;
};

class WorldQuadList {
public:
    void Clear();
    // Corners bottom left, bottom right, top right, top left; uv rect (u0, v0, u1, v1).
    void AddQuad(const glm::vec3 (&corners)[4], const glm::vec4& uvRect, const glm::vec4& color,
                 const std::shared_ptr<const Bitmap>& texture, BlendMode blend = BlendMode::Alpha,
                 SdfParams sdf = {});
    // Triangles with their own vertices (indices relative to them).
    void AddTriangles(const WorldVertex* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount, const std::shared_ptr<const Bitmap>& texture,
                      BlendMode blend = BlendMode::Alpha, SdfParams sdf = {});
    const std::vector<WorldVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<WorldQuadCmd>& Commands() const { return commands_; }

private:
    std::vector<WorldVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<WorldQuadCmd> commands_;
};

struct FrameLight {
    glm::vec3 direction{0, -1, 0}; // the way the light travels
    glm::vec4 color{1.f};
    float intensity = 0.f;
    bool shadows = false;
    float shadowStrength = 0.f;
    glm::mat4 viewProjection{1.f}; // world to the shadow map's clip space
    float worldTexel = 0.f;        // world size of one shadow map texel (for the bias)
};

// What FrameBuilder saw, for benchmarks and the stats overlay.
struct FrameCounts {
    int meshRenderers = 0, culled = 0, instances = 0, dynamicMeshes = 0, lines = 0, sprites = 0;
    int skippedInvalid = 0;
};

struct RenderFrame {
    bool hasCamera = false;
    CameraView camera;
    glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
    glm::vec4 clearColor{0.6f, 0.8f, 1.f, 1.f};
    RenderSettings settings;
    FrameLight light;
    int shadowMapSize = 2048;

    std::vector<InstanceData> instances;
    std::vector<MeshBatch> opaque;      // sorted by mesh: equal meshes are neighbours
    std::vector<MeshBatch> shadow;      // opaque casters merged per mesh
    std::vector<MeshBatch> transparent; // far to near
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<DynamicBatch> dynamicBatches;
    std::vector<LineVertex> lineVertices;
    std::vector<uint32_t> lineIndices;
    std::vector<LineBatch> lineBatches;
    WorldQuadList worldQuads;
    DrawList2D ui;
    FrameCounts counts;

    void Clear();
};
