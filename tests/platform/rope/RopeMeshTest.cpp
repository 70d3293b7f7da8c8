/*
 * Checks the tube mesh that RopeMesh::Build makes from a rope: its vertex count and split at a
 * tear, its shape and winding, and the reuse of its output buffers. Each test builds a small rope,
 * takes its settings from MakeMesh and inspects the filled RopeMeshBuffers directly.
 */
#include <gtest/gtest.h>

#include "RopeTestRopes.h"
#include "platform/rope/RopeMesh.h"

namespace {

RopeMesh MakeMesh(int sides, int rings) {
    RopeMesh mesh;
    mesh.settings.sides = sides;
    mesh.settings.ringsPerElement = rings;
    mesh.settings.radius = 0.02f;
    return mesh;
}

// Vertices of one tube: rings of sides + 1, plus two caps of sides + 1.
size_t TubeVertices(int elements, int sides, int rings) {
    // For 4 elements, 6 sides and 2 rings this is 9 * 7 + 2 * 7 = 77.
    return size_t(elements * rings + 1) * size_t(sides + 1) + 2 * size_t(sides + 1);
}

TEST(RopeMesh, TornRopeMakesSeparateTubes) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(11));
    rope.TearAt(4);
    RopeMesh mesh = MakeMesh(6, 2);
    RopeMeshBuffers out;
    mesh.Build(rope, out);

    EXPECT_EQ(mesh.PieceCount(), 2);
    // Eleven particles make ten elements, and the tear leaves 4 and 6 of them: 77 + 105 = 182
    // vertices.
    const size_t first = TubeVertices(4, 6, 2);
    ASSERT_EQ(out.positions.size(), first + TubeVertices(6, 6, 2));
    ASSERT_EQ(out.indices.size() % 3, 0u);
    for (size_t t = 0; t < out.indices.size(); t += 3) {
        // Indices below 77 belong to the first tube. A triangle with corners on both sides of that
        // limit would bridge the tear.
        const bool inFirst = out.indices[t] < first;
        EXPECT_EQ(out.indices[t + 1] < first, inFirst);
        EXPECT_EQ(out.indices[t + 2] < first, inFirst);
    }
}

TEST(RopeMesh, TubeSurroundsTheRopeFacingOutwards) {
    RopeSimulation sim;
    RopeActor rope(sim, Horizontal(5)); // along x at y = z = 0
    RopeMesh mesh = MakeMesh(8, 3);
    RopeMeshBuffers out;
    mesh.Build(rope, out);

    for (size_t i = 0; i < out.positions.size(); ++i) {
        const glm::vec3 p = out.positions[i];
        // An upper bound only, as cap vertices may lie nearer the axis than the radius.
        EXPECT_LE(glm::length(glm::vec2(p.y, p.z)), 0.02f + 1e-5f);
        EXPECT_NEAR(glm::length(out.normals[i]), 1.0f, 1e-4f);
    }
    // Every triangle winds counter-clockwise seen from the side its normals face
    for (size_t t = 0; t < out.indices.size(); t += 3) {
        const glm::vec3 a = out.positions[out.indices[t]];
        const glm::vec3 b = out.positions[out.indices[t + 1]];
        const glm::vec3 c = out.positions[out.indices[t + 2]];
        // Points to the side from which a, b, c run counter-clockwise. It is zero for a triangle
        // without area, which therefore fails the strict comparison too.
        const glm::vec3 facing = glm::cross(b - a, c - a);
        const glm::vec3 normal =
            out.normals[out.indices[t]] + out.normals[out.indices[t + 1]] + out.normals[out.indices[t + 2]];
        EXPECT_GT(glm::dot(facing, normal), 0.0f) << t;
    }
}

TEST(RopeMesh, RebuildingReusesTheBuffers) {
    RopeSimulation sim;
    RopeActor rope(sim, Hanging(30));
    rope.Pin(0, {});
    RopeMesh mesh = MakeMesh(8, 2);
    RopeMeshBuffers out;
    mesh.Build(rope, out);
    // Stepping moves particles but leaves the element count alone, so later builds need no more
    // room. A reallocation would normally show as a changed pointer.
    const glm::vec3* positions = out.positions.data();
    const uint32_t* indices = out.indices.data();
    for (int frame = 0; frame < 20; ++frame) {
        sim.Step(kStep);
        mesh.Build(rope, out);
    }
    EXPECT_EQ(out.positions.data(), positions);
    EXPECT_EQ(out.indices.data(), indices);
}

} // namespace
