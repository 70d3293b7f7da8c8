// MeshCollider: a convex hull of points, or (static colliders and triggers only) a triangle mesh.
//
//   mesh->SetConvexPoints(points);                 // any object, moving or not
//   mesh->SetTriangles(vertices, indices);         // static ground; inside a Rigidbody it becomes
//                                                  // the hull of the vertices
// Points are in the object's local space. Rope solvers do not see mesh colliders.
// Cost: building the shape copies the points (on the next step after a change).
#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

class MeshCollider : public Collider {
public:
    void SetConvexPoints(std::vector<glm::vec3> points);
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    bool Convex() const { return convex_; }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool inBody) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = true;
};
