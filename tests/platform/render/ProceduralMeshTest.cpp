/*
 * Builds one sample of each listed shape and puts them all through the same checks: matching array
 * sizes, winding that agrees with the normals, unit normals, and bounds equal to the size written
 * beside the shape. A second test covers how meshes are shared between calls with equal parameters
 * and what unusable parameters give. A new shape joins the first test with one row in Shapes().
 */
#include "platform/render/ProceduralMesh.h"

#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

struct Shape {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    glm::vec3 size; // expected bounds size
};

std::vector<Shape> Shapes() {
    return {
        {"box", ProceduralMesh::Box({1, 2, 3}), {1, 2, 3}},
        {"rounded box", ProceduralMesh::RoundedBox({1, 0.5f, 2}, 0.2f, 3), {1, 0.5f, 2}},
        {"cylinder", ProceduralMesh::Cylinder(0.5f, 2, 16), {1, 2, 1}},
        {"sphere", ProceduralMesh::Sphere(0.5f, 16), {1, 1, 1}},
        {"capsule", ProceduralMesh::Capsule(0.25f, 1.5f, 12), {0.5f, 1.5f, 0.5f}},
        {"plane", ProceduralMesh::Plane({4, 2}, 3), {4, 0, 2}},
        {"quad", ProceduralMesh::Quad({2, 1}), {2, 1, 0}},
        {"gear", ProceduralMesh::Gear(0.5f, 0.4f, 10, 0.2f), {1, 0.2f, 1}},
    };
}

// Front faces are clockwise in the left-handed world: cross(b - a, c - a) points out of the face.
TEST(ProceduralMesh, EveryShapeIsValidFacesOutAndHasItsSize) {
    for (const Shape& s : Shapes()) {
        const MeshData& d = s.mesh->Data();
        ASSERT_TRUE(s.mesh->IsValid()) << s.name;
        ASSERT_GT(d.indices.size(), 0u) << s.name;
        ASSERT_EQ(d.normals.size(), d.positions.size()) << s.name;
        ASSERT_EQ(d.uvs.size(), d.positions.size()) << s.name;
        int inward = 0;
        for (size_t i = 0; i < d.indices.size(); i += 3) {
            const glm::vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]],
                            c = d.positions[d.indices[i + 2]];
            const glm::vec3 g = glm::cross(b - a, c - a);
            // The sum is left unnormalised because only the sign of the dot product counts. A
            // triangle without area gives zero and is not counted as inward.
            const glm::vec3 n =
                d.normals[d.indices[i]] + d.normals[d.indices[i + 1]] + d.normals[d.indices[i + 2]];
            if (glm::dot(g, n) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << s.name;
        for (const glm::vec3& n : d.normals)
            ASSERT_NEAR(glm::length(n), 1.f, 1e-4f) << s.name;
        const glm::vec3 size = s.mesh->LocalBounds().Size();
        // The expected sizes are those of the ideal shapes; the slack of 0.03 lets a faceted
        // outline fall slightly short of its full radius.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(size[k], s.size[k], 0.03f) << s.name << " axis " << k;
    }
}

TEST(ProceduralMesh, CachedByParameters) {
    // Comparing two shared_ptr compares addresses, so equality means the second call returned the
    // same mesh, not just one of the same form.
    EXPECT_EQ(ProceduralMesh::Sphere(0.3f, 12), ProceduralMesh::Sphere(0.3f, 12));
    EXPECT_NE(ProceduralMesh::Sphere(0.3f, 12), ProceduralMesh::Sphere(0.3f, 14));
    EXPECT_NE(ProceduralMesh::RoundedBox({1, 1, 1}, 0.1f), ProceduralMesh::RoundedBox({1, 1, 1}, 0.2f));
    // Bad input falls back to usable shapes.
    EXPECT_TRUE(ProceduralMesh::Sphere(-1.f, 0)->IsValid());
    // A radius of 5 cannot fit a unit box, where half an edge is 0.5, yet the mesh must still be
    // valid.
    EXPECT_TRUE(ProceduralMesh::RoundedBox({1, 1, 1}, 5.f, 100)->IsValid());
}

} // namespace
