/*
 * Keeps a collider in step with its PhysicsWorld and its Transform. Enabling registers it; setters
 * and Transform changes then go through ShapeChanged and PoseChanged, which only leave notes for
 * the world to act on later. Two results are cached on the collider: the Bullet shape, which
 * GetBounds can build itself, and the world primitive for analytic solvers, which CachedShape
 * recomputes when the Transform's version differs.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <glm/gtc/matrix_access.hpp>

Collider::Collider() {
    watch_.self = this;
}

Collider::~Collider() {
    if (world_) world_->Release(this);
    if (gameObject()) transform().Unwatch(&watch_);
}

void Collider::OnEnable() {
    world_ = &PhysicsWorld::For(scene());
    world_->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    material_ = material;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Forces the next CachedShape call to recompute, since a setter leaves the Transform's version
    // as it was.
    primitiveVersion_ = ~0ull;
    if (world_ && index_ >= 0) world_->NoteShapeChange(index_);
    if (registered_ && world_)
        world_->MarkDirty(this);
    else if (!registered_)
        shape_.reset(); // not in use by Bullet while disabled
}

void Collider::PoseChanged() {
    if (!world_ || !registered_) return;
    world_->NoteShapeChange(index_);
    // Below zero the collider is not in the standalone list, so only the shape change is noted.
    if (listPos_ >= 0) world_->NoteMoved(this);
}

void Collider::WorldFrame(glm::vec3& position, glm::quat& rotation) const {
    position = transform().TransformPoint(LocalCenter());
    rotation = transform().Rotation();
}

Bounds Collider::GetBounds() const {
    if (registered_ && queuedDirty_ && world_) world_->Sync();
    const glm::vec3 scale = glm::abs(transform().LossyScale());
    if (!shape_ || (!registered_ && scale != builtScale_)) {
        // A trigger is built as if outside the body, so a triangle mesh can keep its triangles
        // there.
        shape_ = CreateShape(scale, body_ && !isTrigger_);
        builtScale_ = scale;
    }
    glm::vec3 p;
    glm::quat q;
    WorldFrame(p, q);
    btVector3 mn, mx;
    shape_->getAabb(ToBt(p, q), mn, mx);
    return Bounds::FromMinMax(ToGlm(mn), ToGlm(mx));
}

const ColliderShape* Collider::CachedShape() const {
    const uint64_t v = transform().Version();
    if (v != primitiveVersion_) {
        primitiveVersion_ = v;
        ColliderShape s;
        primitiveValid_ = LocalPrimitive(glm::abs(transform().LossyScale()), s);
        if (primitiveValid_) {
            glm::vec3 p;
            glm::quat q;
            WorldFrame(p, q);
            s.position = p;
            s.rotation = q * s.rotation;
            const glm::mat3 r = glm::mat3_cast(s.rotation);
            glm::vec3 ext(s.radius);
            if (s.kind == ColliderShape::Kind::Box) {
                // Absolute rotation columns times half extents: (2, 1, 1) turned 90 degrees about
                // Z gives (1, 2, 1).
                const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
                ext = a * s.halfExtents;
            } else if (s.kind == ColliderShape::Kind::Capsule) {
                ext = glm::abs(r[1]) * s.halfHeight + glm::vec3(s.radius);
            }
            s.boundsMin = p - ext;
            s.boundsMax = p + ext;
        }
        s.revision = world_ ? ++world_->shapeRevision_ : 0;
        primitive_ = s;
    }
    if (!primitiveValid_) return nullptr;
    // Set outside the version check, so a new layer shows even when the geometry comes from the
    // cache.
    primitive_.layer = gameObject()->Layer();
    primitive_.index = index_;
    primitive_.collider = const_cast<Collider*>(this);
    return &primitive_;
}

bool Collider::CachedPrimitive(ColliderShape& out) const {
    const ColliderShape* s = CachedShape();
    if (s) out = *s;
    return s != nullptr;
}
