#include "platform/rope/scene/RopeWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/rope/scene/Rope.h"

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

RopeColliderKind KindOf(ColliderShape::Kind kind) {
    switch (kind) {
    case ColliderShape::Kind::Box:
        return RopeColliderKind::Box;
    case ColliderShape::Kind::Capsule:
        return RopeColliderKind::Capsule;
    case ColliderShape::Kind::Sphere:
        break;
    }
    return RopeColliderKind::Sphere;
}

// The collider's address travels along as `user`, which ColliderOf later compares. A friction of
// 1.5 arrives as 1, while 0.4 stays as it is.
RopeCollider RopeColliderOf(const ColliderShape& shape) {
    RopeCollider c;
    c.kind = KindOf(shape.kind);
    c.position = shape.position;
    c.rotation = shape.rotation;
    c.halfExtents = shape.halfExtents;
    c.radius = shape.radius;
    c.halfHeight = shape.halfHeight;
    // Bullet's friction is a coefficient; the rope's is a share of the push, which tops out at 1
    c.friction = std::clamp(shape.collider->Material().friction, 0.0f, 1.0f);
    c.user = shape.collider;
    return c;
}

} // namespace

RopeWorld& RopeWorld::For(Scene& scene) {
    if (RopeWorld* world = scene.GetSystem<RopeWorld>()) return *world;
    return *scene.AddSystem(std::make_unique<RopeWorld>(scene));
}

RopeWorld* RopeWorld::Find(const Scene& scene) {
    return scene.GetSystem<RopeWorld>();
}

RopeWorld::RopeWorld(Scene& scene) : scene_(&scene) {
    order = kOrder;
    // Pushes the default settings into the simulation, so it has them even if nobody calls
    // Configure again.
    Configure({});
}

RopeWorld::~RopeWorld() {
    // The scene destroys its objects before its systems; anything left lets go of its rope now
    const std::vector<Rope*> left = ropes_;
    // Walks a copy, so a rope that unregisters during the call cannot upset the loop.
    for (Rope* rope : left)
        rope->WorldDestroyed();
}

void RopeWorld::Configure(const RopeWorldSettings& settings) {
    const RopeWorldSettings defaults;
    RopeWorldSettings s = settings;
    if (s.substeps < 1 || s.substeps > 64) {
        Log::Warning("RopeWorld: substeps ", s.substeps, " outside 1..64, using ", defaults.substeps);
        s.substeps = defaults.substeps;
    }
    // The negated comparison also catches NaN, which `damping < 0` would let through; infinity
    // passes it and needs the second test. Zero damping is accepted, a zero radius below is not.
    if (!(s.damping >= 0.0f) || !std::isfinite(s.damping)) {
        Log::Warning("RopeWorld: damping ", s.damping, " is not a rate, using ", defaults.damping);
        s.damping = defaults.damping;
    }
    if (!(s.particleRadius > 0.0f) || !std::isfinite(s.particleRadius)) {
        Log::Warning("RopeWorld: particle radius ", s.particleRadius, " is not positive, using ",
                     defaults.particleRadius);
        s.particleRadius = defaults.particleRadius;
    }
    if (!Finite(s.gravity)) {
        Log::Warning("RopeWorld: gravity is not finite, using the default");
        s.gravity = defaults.gravity;
    }
    if (!Finite(s.position)) {
        Log::Warning("RopeWorld: position is not finite, using the origin");
        s.position = defaults.position;
    }
    settings_ = s;
    RopeSimulationSettings& sim = simulation_.Settings();
    sim.gravity = s.gravity;
    sim.substeps = s.substeps;
    sim.damping = s.damping;
    simulation_.SetPosition(s.position);
}

Collider* RopeWorld::ColliderOf(int colliderIndex) const {
    const void* user = simulation_.ColliderOf(colliderIndex);
    const PhysicsWorld* physics = user ? Physics() : nullptr;
    if (!physics) return nullptr;
    // The physics slot tells whether the collider still lives; the rope's copy whether it was this one
    Collider* collider = physics->ColliderByIndex(colliderIndex);
    // `user` may point to a destroyed collider, so it is only compared, never dereferenced. A slot
    // since taken by a collider at another address gives null.
    return collider == user ? collider : nullptr;
}

PhysicsWorld* RopeWorld::Physics() const {
    // Only a found world is remembered; after a miss the next call searches again, so a physics
    // world added later is picked up.
    if (!physics_) physics_ = PhysicsWorld::Find(*scene_);
    return physics_;
}

void RopeWorld::FixedStep(float dt) {
    GatherColliders();
    for (Rope* rope : ropes_)
        rope->FollowPins();
    simulation_.Step(dt);
    ++stepCount_;
}

// Only what changed is handed over again: a level's colliders are mostly resting pieces, and the
// physics world tells which indices may have changed since the last step
void RopeWorld::GatherColliders() {
    PhysicsWorld* physics = Physics();
    if (!physics) {
        colliderCount_ = 0;
        return;
    }
    physics->TakeShapeChanges(changes_);
    const uint32_t layers = settings_.colliderLayers;
    if (!gathered_ || gatheredLayers_ != layers) {
        gathered_ = true;
        gatheredLayers_ = layers;
        const int limit = std::max(physics->ColliderIndexLimit(), int(placed_.size()));
        for (int index = 0; index < limit; ++index)
            PlaceShape(index, physics->ShapeAt(index, layers));
        return;
    }
    for (int index : changes_)
        PlaceShape(index, physics->ShapeAt(index, layers));
}

void RopeWorld::PlaceShape(int index, const ColliderShape* shape) {
    const size_t i = size_t(index);
    if (i >= placed_.size()) {
        if (!shape) return;
        placed_.resize(i + 1);
    }
    Placed& placed = placed_[i];
    if (!shape) {
        if (!placed.collider) return;
        simulation_.RemoveCollider(index);
        placed = {};
        --colliderCount_;
        return;
    }
    if (placed.collider == shape->collider && placed.revision == shape->revision) return;
    if (!placed.collider) ++colliderCount_;
    simulation_.PlaceCollider(index, RopeColliderOf(*shape));
    placed.collider = shape->collider;
    placed.revision = shape->revision;
}

// The meshes only feed the renderer; without it they are rebuilt from the ropes once it comes. The
// camera is placed by now (the virtual views come first): a rope it cannot see is left as it was,
// as long as that old tube is out of sight too, so nothing stale is ever drawn.
void RopeWorld::AfterLateUpdate() {
    if (!scene_->IsDrawn()) return;
    const Camera* camera = Camera::Main();
    const std::optional<std::array<Plane, 6>> sight =
        camera ? std::optional(CameraMath::FrustumPlanes(camera->View())) : std::nullopt;
    for (Rope* rope : ropes_)
        if (!sight || rope->InSight(*sight)) rope->RebuildMesh();
}

void RopeWorld::Register(Rope* rope) {
    // A second entry would make the rope follow its pins and rebuild its mesh twice.
    if (std::find(ropes_.begin(), ropes_.end(), rope) == ropes_.end()) ropes_.push_back(rope);
}

void RopeWorld::Unregister(Rope* rope) {
    std::erase(ropes_, rope);
}
