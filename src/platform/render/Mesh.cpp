/*
 * Keeps a mesh's triangle data together with facts worked out from it on demand. Edit raises
 * version_, and the cached validity and bounds each remember the version they were computed at, so
 * the first query after an edit recomputes them and later ones reuse the result. Finish writing
 * before querying: a change made afterwards through the same reference leaves the caches stale.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <glm/geometric.hpp>

namespace {
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
}

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(MeshData data, std::string n) : name(std::move(n)), data_(std::move(data)), id_(NextMeshId()) {}

MeshData& Mesh::Edit() {
    ++version_;
    return data_;
}

// Colours and sub-meshes are dropped, so the mesh goes back to white and one range over all
// indices.
void Mesh::Assign(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                  const std::vector<glm::vec2>& uvs, const std::vector<uint32_t>& indices) {
    MeshData& d = Edit();
    d.positions.assign(positions.begin(), positions.end());
    d.normals.assign(normals.begin(), normals.end());
    d.uvs.assign(uvs.begin(), uvs.end());
    d.indices.assign(indices.begin(), indices.end());
    d.colors.clear();
    d.subMeshes.clear();
}

void Mesh::RecalculateNormals() {
    MeshData& d = Edit();
    d.normals.assign(d.positions.size(), glm::vec3(0.f));
    const size_t n = d.positions.size();
    // Face normals are summed per vertex; a trailing partial triangle and triangles with
    // out-of-range indices are skipped.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Cross product length is twice the area: larger faces weigh more.
        glm::vec3 f = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
        d.normals[a] += f;
        d.normals[b] += f;
        d.normals[c] += f;
    }
    for (glm::vec3& v : d.normals) {
        float len = glm::length(v);
        // Vertices with no triangle, or only degenerate ones, point up, which avoids dividing by
        // zero.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
}

bool Mesh::Validate() const {
    validVersion_ = version_;
    valid_ = data_.indices.size() % 3 == 0;
    const size_t n = data_.positions.size();
    for (uint32_t i : data_.indices)
        if (i >= n) {
            valid_ = false;
            break;
        }
    // Subtracting avoids the 32-bit wrap of first + count. With 12 indices, first 9 and count 6
    // fail because 6 > 3.
    for (const SubMesh& s : data_.subMeshes)
        if (s.indexCount % 3 != 0 || s.firstIndex > data_.indices.size() ||
            s.indexCount > data_.indices.size() - s.firstIndex)
            valid_ = false;
    return valid_;
}

SubMesh Mesh::GetSubMesh(int index) const {
    const uint32_t total = static_cast<uint32_t>(data_.indices.size());
    if (data_.subMeshes.empty()) return {0, total};
    // With 3 sub-meshes, index 5 gives the last and -1 the first.
    const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(data_.subMeshes.size()) - 1));
    return data_.subMeshes[i];
}

const Bounds& Mesh::ComputeBounds() const {
    boundsVersion_ = version_;
    if (data_.positions.empty()) {
        bounds_ = {};
        return bounds_;
    }
    glm::vec3 lo = data_.positions[0], hi = lo;
    for (const glm::vec3& p : data_.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    return bounds_;
}
