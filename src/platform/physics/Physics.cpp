/*
 * Forwards scene queries to the current scene's world and holds the layer collision matrix shared
 * by all worlds. Queries only look a world up, and give false or 0 when there is none. The matrix
 * has one mask per layer and is kept symmetric by writing both entries of a pair. Each accepted
 * write raises a version number, by which a reader can tell that masks it copied are out of date.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>

namespace {

// A function-local static is built on first use, so the masks are ready even if another file's
// static initialiser asks for them.
std::array<uint32_t, Layers::Count>& Matrix() {
    static std::array<uint32_t, Layers::Count> masks = [] {
        std::array<uint32_t, Layers::Count> m{};
        m.fill(Layers::Everything);
        return m;
    }();
    return masks;
}
uint64_t gMatrixVersion = 1;

PhysicsWorld* CurrentWorld() {
    Scene* s = Scene::Current();
    return s ? PhysicsWorld::Find(*s) : nullptr;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

} // namespace

namespace Physics {

bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(ray, maxDistance, layerMask, hit);
}

int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits) {
    // Cleared before the world lookup, so a call without physics does not leave the previous
    // results in the caller's vector.
    hits.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->RaycastAll(ray, maxDistance, layerMask, hits) : 0;
}

bool SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->SphereCast(ray, radius, maxDistance, layerMask, hit);
}

int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->OverlapSphere(center, radius, layerMask, out) : 0;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("IgnoreLayerCollision: layers must be 0..31, got ", a, " and ", b);
        return;
    }
    auto& m = Matrix();
    if (ignore) {
        // Ignoring layers 3 and 5 removes 5 from the mask of 3 and 3 from the mask of 5. When a
        // equals b, both lines clear the same bit, which does no harm.
        m[a] &= ~Layers::MaskOf(b);
        m[b] &= ~Layers::MaskOf(a);
    } else {
        m[a] |= Layers::MaskOf(b);
        m[b] |= Layers::MaskOf(a);
    }
    ++gMatrixVersion;
}

// An invalid layer reads as not ignored here, while LayerCollisionMask gives it an empty mask.
bool GetIgnoreLayerCollision(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && !(Matrix()[a] & Layers::MaskOf(b));
}

uint32_t LayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Matrix()[layer] : 0u;
}

void ResetLayerCollisions() {
    Matrix().fill(Layers::Everything);
    ++gMatrixVersion;
}

uint64_t LayerMatrixVersion() {
    return gMatrixVersion;
}

} // namespace Physics
