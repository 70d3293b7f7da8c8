// Mesh: triangle geometry the renderer draws (positions, normals, uvs, optional colours, indices).
//
//   auto mesh = std::make_shared<Mesh>();
//   MeshData& d = mesh->Edit();          // bumps the version: the GPU copy re-uploads once
//   d.positions = {...}; d.indices = {...};
//   mesh->RecalculateNormals();          // when the generator has none
//
// A mesh marked dynamic (rope tubes, anything rewritten most frames) is drawn from one per-frame
// stream shared with the other opaque dynamic meshes (up to FrameBuilder::maxDynamicVertices each)
// instead of a GPU buffer of its own.
// Cost: Edit is O(1); Bounds() rescans the positions once after each edit.
#pragma once

#include "platform/math/Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

struct SubMesh {
    uint32_t firstIndex = 0, indexCount = 0;
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // one per position (or empty: RecalculateNormals)
    std::vector<glm::vec2> uvs;     // one per position, or empty
    std::vector<glm::vec4> colors;  // one per position, or empty (white)
    // Triangles, clockwise seen from the front (the world is left-handed: x right, y up, z forward),
    // so cross(b - a, c - a) points out of the front face.
    std::vector<uint32_t> indices;
    // Index ranges drawn with separate materials; empty means one sub-mesh of all indices.
    std::vector<SubMesh> subMeshes;

    void Clear();
};

class Mesh {
public:
    Mesh();
    explicit Mesh(MeshData data, std::string name = {});

    const MeshData& Data() const { return data_; }
    // Write access; the version bumps, so call it for every change (not once to keep the reference).
    MeshData& Edit();
    // Replaces the contents by copying from caller-owned buffers, e.g. a rope's tube buffers each
    // frame (no reallocation once warm). Their winding must be this file's (see MeshData::indices).
    void Assign(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                const std::vector<glm::vec2>& uvs, const std::vector<uint32_t>& indices);

    void RecalculateNormals(); // area-weighted vertex normals from the triangles

    // False when an index or sub-mesh is out of range or a count is not a multiple of 3 (such a mesh
    // is not drawn; the renderer logs it once). Attribute arrays of the wrong length are ignored
    // (normals up, uvs zero, colours white). Cached per version.
    bool IsValid() const { return validVersion_ == version_ ? valid_ : Validate(); }

    uint64_t Id() const { return id_; }           // unique per mesh for the process
    uint64_t Version() const { return version_; } // changes with every Edit
    // Axis-aligned, in mesh space.
    const Bounds& LocalBounds() const { return boundsVersion_ == version_ ? bounds_ : ComputeBounds(); }
    int VertexCount() const { return static_cast<int>(data_.positions.size()); }
    int TriangleCount() const { return static_cast<int>(data_.indices.size() / 3); }
    int SubMeshCount() const {
        return data_.subMeshes.empty() ? 1 : static_cast<int>(data_.subMeshes.size());
    }
    SubMesh GetSubMesh(int index) const; // clamped to a valid range

    bool dynamic = false; // rewritten most frames: merged into the frame stream, no own buffer
    std::string name;

private:
    bool Validate() const;
    const Bounds& ComputeBounds() const;
    MeshData data_;
    uint64_t id_;
    uint64_t version_ = 1;
    mutable uint64_t boundsVersion_ = 0;
    mutable uint64_t validVersion_ = 0;
    mutable bool valid_ = true;
    mutable Bounds bounds_;
};
