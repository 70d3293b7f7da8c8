/*
 * Keeps one simulated rope alive while the component is enabled and turns its particles into a
 * drawn tube. Points, pins and the coarse flag live on the component, so Build can discard the
 * actor and set up a new one from them at any time. RopeWorld drives the rest: FollowPins hands
 * over target poses before each simulation step, and after the late update InSight decides whether
 * RebuildMesh runs.
 */
#include "platform/rope/scene/Rope.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/rope/scene/RopeWorld.h"

// The mesh exists from construction on, so Release and TubeMesh can use it without a null check.
Rope::Rope() : tube_(std::make_shared<Mesh>()) {
    tube_->dynamic = true;
    tube_->name = "Rope tube";
}

void Rope::OnCreate() {
    MeshRenderer* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(tube_);
    renderer_ = renderer;
}

Rope::~Rope() {
    Release();
    if (world_) world_->Unregister(this);
}

RopeSimulation* Rope::Simulation() const {
    return world_ ? &world_->Simulation() : nullptr;
}

void Rope::SetPoints(std::span<const glm::vec3> points) {
    // A shape that is too short is still stored; on a live rope Build then drops the old actor and
    // makes no new one.
    if (points.size() < 2) Log::Warning("Rope: ", points.size(), " points make no rope");
    points_.assign(points.begin(), points.end());
    if (live_) Build();
}

void Rope::SetStraight(glm::vec3 from, glm::vec3 to, int particles) {
    const std::vector<glm::vec3> points = StraightRopePoints(from, to, particles);
    SetPoints(points);
}

void Rope::PinTo(int indexInRope, Transform& target) {
    // Removing an earlier pin first keeps one entry per particle index. Without an actor the entry
    // simply waits for Build.
    Unpin(indexInRope);
    pins_.push_back({indexInRope, target.gameObject(), glm::vec3(0.0f), false});
    if (actor_) ApplyPin(pins_.back());
}

void Rope::PinTo(int indexInRope, Transform& target, glm::vec3 localOffset) {
    Unpin(indexInRope);
    pins_.push_back({indexInRope, target.gameObject(), localOffset, true});
    if (actor_) ApplyPin(pins_.back());
}

void Rope::Unpin(int indexInRope) {
    const auto removed =
        std::erase_if(pins_, [&](const PinTarget& p) { return p.indexInRope == indexInRope; });
    if (removed > 0 && actor_) actor_->Unpin(indexInRope);
}

void Rope::OnEnable() {
    world_ = &RopeWorld::For(scene());
    world_->Register(this);
    live_ = true;
    // Comes last because Build does nothing without a world.
    Build();
}

void Rope::OnDisable() {
    live_ = false;
    Release();
    if (world_) world_->Unregister(this);
}

void Rope::Build() {
    Release();
    if (!world_ || points_.size() < 2) return;
    RopeActorSettings settings = actorSettings;
    // Written as a negated comparison so that NaN falls back to the world's radius too.
    if (!(settings.particleRadius > 0.0f)) settings.particleRadius = world_->Settings().particleRadius;
    actor_ = std::make_unique<RopeActor>(world_->Simulation(), points_, settings);
    actor_->SetCoarse(coarse_);
    // Forwarding through the component's own event lets listeners stay subscribed across rebuilds.
    torn_ = actor_->Torn.Subscribe([this](RopeActor& rope, const RopeTear& tear) { Torn.Raise(rope, tear); });
    cursor_ = std::make_unique<RopeCursor>(*actor_, cursorElement, cursorSpacing);
    for (PinTarget& pin : pins_)
        ApplyPin(pin);
}

void Rope::SetCoarse(bool coarse) {
    coarse_ = coarse;
    if (actor_) actor_->SetCoarse(coarse);
}

void Rope::Release() {
    // The cursor was built on the actor, so it has to go first.
    cursor_.reset();
    torn_.Disconnect();
    actor_.reset(); // takes its particles out of the simulation
    if (tube_->VertexCount() > 0) tube_->Edit().Clear();
}

void Rope::ApplyPin(PinTarget& pin) {
    // With the target gone, the last stored pose is used, so a rebuilt rope is pinned where the
    // target was last seen.
    if (const GameObject* target = pin.target.Get()) {
        pin.lastPosition = target->transform().Position();
        pin.lastRotation = target->transform().Rotation();
    }
    if (!pin.fixedOffset) {
        // Where the particle's point lies from the target when it first takes hold: the rope hangs on
        // as it was laid out, and a rebuild after the target moved hangs at the target again
        const bool known = pin.indexInRope >= 0 && size_t(pin.indexInRope) < points_.size();
        const glm::vec3 point = known ? points_[size_t(pin.indexInRope)] : pin.lastPosition;
        // Turns the world-space difference into the target's frame. With the target at (1, 2, 0)
        // turned 90 degrees about z and the point at (1, 3, 0), the difference (0, 1, 0) becomes
        // the offset (1, 0, 0).
        pin.localOffset = glm::inverse(pin.lastRotation) * (point - pin.lastPosition);
        pin.fixedOffset = true;
    }
    actor_->Pin(pin.indexInRope, {pin.lastPosition, pin.lastRotation}, pin.localOffset);
}

void Rope::FollowPins() {
    if (!actor_) return;
    for (PinTarget& pin : pins_) {
        const GameObject* target = pin.target.Get();
        if (!target || !actor_->IsPinned(pin.indexInRope)) continue; // the particle may have been eaten
        pin.lastPosition = target->transform().Position();
        pin.lastRotation = target->transform().Rotation();
        actor_->SetPinPose(pin.indexInRope, {pin.lastPosition, pin.lastRotation});
    }
}

void Rope::RebuildMesh() {
    if (!actor_) return;
    mesh_.settings = meshSettings;
    if (!(mesh_.settings.radius > 0.0f)) mesh_.settings.radius = actor_->Settings().particleRadius;
    mesh_.Build(*actor_, buffers_);

    // Particles are in world space; the mesh is drawn at this object's pose
    const glm::mat4& toWorld = transform().LocalToWorld();
    if (toWorld != glm::mat4(1.0f)) {
        const glm::mat4 toLocal = transform().WorldToLocal();
        // Normals need the inverse transpose of the matrix that moves the points. The points go
        // through the inverse of toWorld, which leaves its plain transpose. With an x scale of 2,
        // point x is halved and normal x doubled before normalizing.
        const glm::mat3 normalToLocal = glm::transpose(glm::mat3(toWorld));
        for (glm::vec3& p : buffers_.positions)
            p = glm::vec3(toLocal * glm::vec4(p, 1.0f));
        for (glm::vec3& n : buffers_.normals)
            n = glm::normalize(normalToLocal * n);
    }

    // Hand the new tube over and keep last frame's vectors for the next build; Edit bumps the version
    MeshData& data = tube_->Edit();
    data.positions.swap(buffers_.positions);
    data.normals.swap(buffers_.normals);
    data.uvs.swap(buffers_.uvs);
    data.indices.swap(buffers_.indices);
    data.colors.clear();
    data.subMeshes.clear();
}

bool Rope::InSight(const std::array<Plane, 6>& planes) const {
    if (!actor_) return true; // RebuildMesh has nothing to do then
    const glm::mat4& toWorld = transform().LocalToWorld();
    // The tube built last is tested first, since it stays on the renderer if the rebuild is
    // skipped.
    if (!tube_->Data().positions.empty() &&
        CameraMath::TestPlanesAABB(planes, TransformBounds(tube_->LocalBounds(), toWorld)))
        return true;
    const std::span<const glm::vec4> positions = actor_->Simulation().ParticlePositions();
    // Starts inverted, so lo.x still exceeds hi.x below if no slot held a valid particle; the rope
    // then counts as visible.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < actor_->ParticleSlotCount(); ++i) {
        const int p = actor_->SimulationIndex(i);
        if (p < 0 || p >= static_cast<int>(positions.size())) continue;
        lo = glm::min(lo, glm::vec3(positions[static_cast<size_t>(p)]));
        hi = glm::max(hi, glm::vec3(positions[static_cast<size_t>(p)]));
    }
    if (lo.x > hi.x) return true;
    // The tube's radius, with room for its caps and rounding.
    const float radius = meshSettings.radius > 0.0f ? meshSettings.radius : actor_->Settings().particleRadius;
    // A radius of 0.05 widens the box by 0.15 on each side.
    const glm::vec3 pad(2.0f * radius + 0.05f);
    return CameraMath::TestPlanesAABB(planes, Bounds::FromMinMax(lo - pad, hi + pad));
}

// Runs from the world's destructor while its simulation still exists, so the actor can leave it.
// Clearing world_ keeps OnDisable and the destructor from calling the dead world later.
void Rope::WorldDestroyed() {
    live_ = false;
    Release();
    world_ = nullptr;
}
