/*
 * Stores points and optional triangle indices, and builds one of three Bullet shapes from them.
 * Without points it is a tiny sphere; with triangles, outside a Rigidbody, it is a triangle mesh;
 * otherwise it is the convex hull of the points. The setters replace the whole geometry and choose
 * the mode, and CreateShape bakes the scale into the points.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace {

// A triangle-mesh shape that owns its triangles (Bullet's only points at them).
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base class is initialised before mesh_, so it takes the raw pointer before the move.
    // Moving the unique_ptr leaves the triangles at the same address, so that pointer stays valid.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

} // namespace

void MeshCollider::SetConvexPoints(std::vector<glm::vec3> points) {
    vertices_ = std::move(points);
    indices_.clear();
    convex_ = true;
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Warning("MeshCollider on '", gameObject() ? gameObject()->Name() : std::string("?"),
                     "': index count ", indices.size(), " is not a multiple of 3; the rest is ignored");
        // Integer division drops the incomplete triangle: 7 indices become 7 / 3 * 3 = 6.
        indices.resize(indices.size() / 3 * 3);
    }
    // One index out of range empties the list, so CreateShape cannot read past vertices_ in its
    // triangle loop.
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::Warning("MeshCollider: index ", i, " past ", vertices.size(), " vertices; mesh dropped");
            indices.clear();
            break;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    convex_ = false;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, bool inBody) const {
    if (vertices_.empty()) {
        Log::Warning("MeshCollider on '", gameObject()->Name(), "' has no points; using a tiny sphere");
        // Callers use the returned shape without a null check (GetBounds asks it for its box), so
        // an empty collider still needs one.
        return std::make_unique<btSphereShape>(1e-3f);
    }
    if (!convex_ && !indices_.empty() && !inBody) {
        auto mesh = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < indices_.size(); i += 3)
            mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale), ToBt(vertices_[indices_[i + 1]] * scale),
                              ToBt(vertices_[indices_[i + 2]] * scale));
        return std::make_unique<OwnedMeshShape>(std::move(mesh));
    }
    if (!convex_ && inBody)
        Log::Warning("MeshCollider on '", gameObject()->Name(),
                     "': triangle meshes cannot move; using the hull of its vertices");
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; recalcLocalAabb below must then run
    // once after the last point, or the hull would keep stale bounds.
    for (const glm::vec3& v : vertices_)
        hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f); // hull margins grow the shape outward
    return hull;
}
