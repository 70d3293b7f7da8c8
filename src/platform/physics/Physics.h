// Physics: scene queries on the current scene's world, and the layer collision matrix.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera.PointerRay(), 32.f, selectableMask, hit)) Select(hit.collider);
//   Physics::SphereCast(ray, 0.15f, 64.f, moveableMask, hit);
//   Physics::IgnoreLayerCollision(pieces, pieces, true);
//
// Queries see enabled non-trigger colliders on the layers in `layerMask`, as of the moment of the
// call (pending enables and changes are applied first); they return false / 0 when the current scene
// has no physics. Ray directions need not be unit length. A sphere cast does not report colliders
// that already overlap the sphere at the ray's origin.
// Cost: one Bullet broadphase walk per query; RaycastAll and OverlapSphere fill caller-owned vectors.
#pragma once

#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

class Collider;

namespace Physics {

inline constexpr float kMaxQueryDistance = 10000.f; // longer queries are cut to this

bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit); // nearest hit
// Every collider on the ray (nearest hit of each), nearest first. Returns the count.
int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits);
bool SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, RaycastHit& hit);
// Colliders touching the sphere, each once. Returns the count.
int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out);

// Layer collision matrix, shared by every world (a project setting). All pairs collide at first.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
uint32_t LayerCollisionMask(int layer); // the layers `layer` collides with
void ResetLayerCollisions();
uint64_t LayerMatrixVersion(); // bumps on every change

} // namespace Physics
