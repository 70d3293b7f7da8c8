// PhysicsWorld: ray, sphere and overlap queries, and the shape list for analytic solvers.
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

// Triggers and empty bodies are invisible to queries; single colliders are culled by layer early,
// compounds per child once hit.
bool Queryable(const btBroadphaseProxy* proxy, uint32_t layerMask) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int f = o->getUserIndex();
    if (f & (kTrigger | kEmpty)) return false;
    if (f & kCollider) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return (Layers::MaskOf(c->gameObject()->Layer()) & layerMask) != 0;
    }
    return (f & kBody) != 0;
}

// The second filter, applied once the hit collider is known. Queryable lets a whole body through
// whatever its layers, and ColliderOf gives null when it cannot map the hit to a collider.
bool OnMask(const Collider* c, uint32_t layerMask) {
    return c && (Layers::MaskOf(c->gameObject()->Layer()) & layerMask) != 0;
}

// Bullet stores the child's index of a compound in m_triangleIndex. For a single triangle mesh it
// is a triangle number instead, which does no harm because ColliderOf ignores the index unless the
// body uses a compound.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// A query ray: unit direction and a usable length, or false.
bool Segment(const Ray& ray, float maxDistance, glm::vec3& direction, float& length) {
    const float l = glm::length(ray.direction);
    // The negated comparisons also refuse NaN, which a plain `l <= 1e-8f` would let through.
    if (!(l > 1e-8f) || !(maxDistance > 0.f)) return false;
    direction = ray.direction / l;
    // The distance is in world units and is not scaled by the direction's length: direction (0, 0,
    // 2) with maxDistance 20000 gives (0, 0, 1) and 10000.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

} // namespace

void PhysicsWorld::FillHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance,
                           RaycastHit& hit) {
    hit.point = point;
    const float n = glm::length(normal);
    // A zero normal stays zero instead of being divided by its length.
    hit.normal = n > 0.f ? normal / n : glm::vec3(0.f);
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    // With a body, the hit names the body's Transform, so a hit on a child collider leads to the
    // object that moves; hit.collider still tells which part was struck.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
}

// Finds the nearest hit by letting Bullet shrink the search: each accepted hit lowers
// m_closestHitFraction, and Bullet skips whatever lies farther along the ray. The last collider
// stored is therefore the nearest one. `hit` is left untouched when the result is false.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    struct Closest : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        uint32_t mask;
        Collider* collider = nullptr;
        btVector3 normal{0.f, 0.f, 0.f};
        Closest(const PhysicsWorld& w, uint32_t m) : world(w), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, mask); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            Collider* c = world.ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
            // Returning the current fraction unchanged makes the ray pass through this collider,
            // so one behind it can still be found.
            if (!OnMask(c, mask)) return m_closestHitFraction;
            collider = c;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            // Bullet may give the normal in the object's own space; the object's rotation then
            // brings it to world space.
            normal = normalInWorld ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };
    Sync();
    glm::vec3 dir;
    float length;
    if (!Segment(ray, maxDistance, dir, length)) return false;
    Closest cb(*this, layerMask);
    impl_->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
    if (!cb.collider) return false;
    // The fraction is relative to the clamped length, not to maxDistance: 0.25 of a length of 32
    // is a distance of 8.
    const float d = cb.m_closestHitFraction * length;
    FillHit(cb.collider, ray.origin + dir * d, ToGlm(cb.normal), d, hit);
    return true;
}

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                             std::vector<RaycastHit>& hits) {
    struct All : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        uint32_t mask;
        std::vector<RawHit>& out;
        All(const PhysicsWorld& w, uint32_t m, std::vector<RawHit>& o) : world(w), mask(m), out(o) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, mask); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            Collider* c = world.ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
            if (!OnMask(c, mask)) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            const btVector3 n =
                normalInWorld ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            out.push_back({c, r.m_hitFraction, ToGlm(n)});
            // m_closestHitFraction is never lowered here, so it keeps its starting value of 1 and
            // farther objects are still tested.
            return m_closestHitFraction; // keep going
        }
    };
    // Cleared before the early return, so a refused ray leaves no hits from an earlier query.
    hits.clear();
    Sync();
    glm::vec3 dir;
    float length;
    if (!Segment(ray, maxDistance, dir, length)) return 0;
    // A member used as scratch space, so its capacity is kept between calls. The callback holds a
    // reference to it while the ray test runs.
    rawHits_.clear();
    All cb(*this, layerMask, rawHits_);
    impl_->world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
    // Bullet reports hits in no useful order. The loop below keeps the first hit it meets of each
    // collider, so it depends on this sort: A at 0.5, B at 0.2 and A at 0.3 become B at 0.2 and A
    // at 0.3.
    std::sort(rawHits_.begin(), rawHits_.end(),
              [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& h : rawHits_) {
        // A mesh reports every triangle it crosses: keep the nearest hit of each collider.
        bool seen = false;
        for (const RaycastHit& k : hits)
            seen = seen || k.collider == h.collider;
        if (seen) continue;
        const float d = h.fraction * length;
        hits.emplace_back();
        FillHit(h.collider, ray.origin + dir * d, h.normal, d, hits.back());
    }
    return static_cast<int>(hits.size());
}

// Sweeps a sphere along the ray and keeps the nearest hit in the same way as Raycast. The contact
// point comes from Bullet, because it generally lies off the ray that the sphere's centre follows.
bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask,
                              RaycastHit& hit) {
    struct Closest : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld& world;
        uint32_t mask;
        Collider* collider = nullptr;
        btVector3 normal{0.f, 0.f, 0.f}, point{0.f, 0.f, 0.f};
        Closest(const PhysicsWorld& w, uint32_t m) : world(w), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, mask); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            // Colliders that already overlap the sphere at the start are not hits.
            if (r.m_hitFraction <= 0.f) return m_closestHitFraction;
            Collider* c = world.ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
            if (!OnMask(c, mask)) return m_closestHitFraction;
            collider = c;
            m_closestHitFraction = r.m_hitFraction;
            point = r.m_hitPointLocal; // world space, despite the name
            normal = normalInWorld
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };
    Sync();
    glm::vec3 dir;
    float length;
    if (!Segment(ray, maxDistance, dir, length) || !(radius > 0.f)) return false;
    btSphereShape sphere(radius);
    Closest cb(*this, layerMask);
    const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + dir * length));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    // The distance is how far the centre travels, not how far away the contact is: a sphere of
    // radius 0.5 sent straight at a wall 10 units away reports about 9.5.
    FillHit(cb.collider, ToGlm(cb.point), ToGlm(cb.normal), cb.m_closestHitFraction * length, hit);
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::vector<Collider*>& out) {
    struct Touching : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld& world;
        const btCollisionObject* query;
        uint32_t mask;
        std::vector<Collider*>& out;
        Touching(const PhysicsWorld& w, const btCollisionObject* q, uint32_t m, std::vector<Collider*>& o)
            : world(w), query(q), mask(m), out(o) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy, mask); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet can report points where the shapes are close but still apart. A distance of
            // exactly zero counts as touching.
            if (cp.getDistance() > 0.f) return 0.f;
            // The probe can be on either side of the pair, so both the other object and its child
            // index are picked by this test.
            const bool queryFirst = w0->getCollisionObject() == query;
            Collider* c = world.ColliderOf(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           queryFirst ? index1 : index0);
            // A mesh or compound can give several points for one collider, so the list is searched
            // before adding.
            if (OnMask(c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
            return 0.f;
        }
    };
    out.clear();
    Sync();
    if (!(radius > 0.f)) return 0;
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only needs its shape and transform, and
    // both locals outlive the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Touching cb(*this, &probe, layerMask, out);
    impl_->world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

// Copies the primitives in slot order, skipping empty slots and kinds without a primitive. It does
// not call Sync, but the geometry still follows the Transform because CachedShape checks the
// version itself.
void PhysicsWorld::CollectShapes(std::vector<ColliderShape>& out) const {
    out.clear();
    ColliderShape s;
    for (Collider* c : slots_)
        if (c && c->registered_ && !c->isTrigger_ && c->CachedPrimitive(s)) out.push_back(s);
}

// The pointer leads into the collider's own cache: a later call can overwrite the contents, and it
// dies with the collider. Copy the shape to keep it.
const ColliderShape* PhysicsWorld::ShapeAt(int index, uint32_t layerMask) const {
    const Collider* c = ColliderByIndex(index);
    if (!c || !c->registered_ || c->isTrigger_ || !(layerMask & Layers::MaskOf(c->gameObject()->Layer())))
        return nullptr;
    return c->CachedShape();
}

// Null for an index out of range, including the -1 of a collider that was never enabled, and for
// an empty slot. A reused slot returns its new owner, so an index kept for long needs the serial
// check that LiveCollider makes.
Collider* PhysicsWorld::ColliderByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[static_cast<size_t>(index)];
}
