// ProceduralMesh: the shapes the game is built from, generated in code and cached by parameters.
//
//   std::shared_ptr<const Mesh> box = ProceduralMesh::RoundedBox({1, 0.5f, 1}, 0.1f);
//   renderer->SetMesh(ProceduralMesh::Capsule(0.25f, 1.f));
//
// Every shape is centred on the origin; round shapes stand along +y; Plane lies in xz facing +y;
// Quad lies in xy facing -z (towards a camera looking along +z). UVs run 0..1 per face or around.
// Cost: the first call with a parameter set generates (microseconds to a millisecond); later calls
// are a map lookup returning the same mesh. Cached meshes live for the process — use a few sets.
#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace ProceduralMesh {

std::shared_ptr<const Mesh> Box(glm::vec3 size = glm::vec3(1.f));
// radius is clamped to half the smallest side; segments (per rounded edge) to 1..16.
std::shared_ptr<const Mesh> RoundedBox(glm::vec3 size, float radius, int segments = 3);
std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 24);
// height is the full height including both caps (at least 2 × radius).
std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
std::shared_ptr<const Mesh> Plane(glm::vec2 size = glm::vec2(10.f), int subdivisions = 1);
std::shared_ptr<const Mesh> Quad(glm::vec2 size = glm::vec2(1.f));
// A toothed wheel of thickness along y: teeth reach outerRadius, the rim sits at innerRadius.
std::shared_ptr<const Mesh> Gear(float outerRadius = 0.5f, float innerRadius = 0.4f, int teeth = 12,
                                 float thickness = 0.2f);

// Generators without the cache (for meshes the caller then edits).
MeshData MakeRoundedBox(glm::vec3 size, float radius, int segments);
MeshData MakeCylinder(float radius, float height, int segments);
MeshData MakeSphere(float radius, int segments);
MeshData MakeCapsule(float radius, float height, int segments);
MeshData MakePlane(glm::vec2 size, int subdivisions);
MeshData MakeGear(float outerRadius, float innerRadius, int teeth, float thickness);

// Flips any triangle whose winding disagrees with its vertex normals (generators end with it).
void OrientToNormals(MeshData& data);

} // namespace ProceduralMesh
