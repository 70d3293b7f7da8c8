// RopeMesh: a tube swept along a rope's particles, one closed tube per connected piece.
//
//   RopeMesh mesh;                     // mesh.settings: sides, rings per element, radius, caps
//   RopeMeshBuffers buffers;           // owned by the caller, reused every frame
//   mesh.Build(rope, buffers);         // positions, normals, uvs (u around, v along), triangle indices
//
// Rings are framed by parallel transport (no twisting); with ringsPerElement > 1 the centre line is a
// Catmull-Rom curve through the particles. Cost: O(rings × sides); buffers are cleared, not freed, so
// once warmed up a Build allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class RopeActor;

struct RopeMeshSettings {
    int sides = 8;           // vertices around a ring, 3..64
    int ringsPerElement = 1; // 1..16
    float radius = 0.0125f;
    bool caps = true; // close the ends of every piece
};

struct RopeMeshBuffers {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside
};

class RopeMesh {
public:
    RopeMeshSettings settings;

    void Build(const RopeActor& rope, RopeMeshBuffers& out);
    int PieceCount() const { return pieces_; } // tubes in the last Build

private:
    void BuildPiece(RopeMeshBuffers& out);
    void AddRing(RopeMeshBuffers& out, glm::vec3 centre, glm::vec3 normal, glm::vec3 binormal, float along);
    void AddCap(RopeMeshBuffers& out, glm::vec3 centre, glm::vec3 axis, glm::vec3 normal, glm::vec3 binormal,
                float along, bool atStart);

    std::vector<glm::vec3> points_;  // particles of the current piece
    std::vector<float> along_;       // rest position of each point
    std::vector<glm::vec3> centres_; // ring centres of the current piece
    std::vector<float> ringAlong_;
    std::vector<glm::vec2> circle_; // unit circle, sides + 1 points (the seam is doubled for the uvs)
    int sides_ = 0;
    int rings_ = 1;
    int pieces_ = 0;
};
