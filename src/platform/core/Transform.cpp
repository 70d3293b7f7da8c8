/*
 * Keeps a local pose and derives the world matrix, its inverse, rotation and scale from the parent
 * chain when they are read. A setter stores the local value and calls MarkDirty, which stamps the
 * change, marks the caches below as stale and then tells the watchers. World setters first convert
 * their input into the parent's space and end in the same path. The const getters write the
 * caches, so even reading from several threads at once needs outside ordering. parent_ and
 * children_ must mirror each other, and watchersBelow_ must follow each change of links.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

// One counter serves all transforms because Version() takes the maximum up the chain. With
// separate counters, a child moving from 3 to 4 under a parent at 5 would still report 5.
uint64_t Transform::lastStamp_ = 0;

// A subtree whose root waits to be recomputed already waits everywhere below it (reading any of its
// poses recomputes the ancestors too), so marking stops there. Versions are the newest stamp up the
// chain and watchers are told through the counts, so neither needs the walk.
void Transform::MarkDirty() {
    stamp_ = ++lastStamp_;
    MarkSubtreeDirty();
    // Comes after the marking, so a watcher that reads the pose inside TransformChanged gets the
    // new one.
    if (watchersBelow_) NotifySubtree();
}

void Transform::MarkSubtreeDirty() {
    // The flags clear separately: after Rotation() alone a child is no longer Waiting(), so the
    // next change descends into it again.
    dirty_ = rotationDirty_ = inverseDirty_ = scaleDirty_ = true;
    for (Transform* c : children_)
        if (!c->Waiting()) c->MarkSubtreeDirty();
}

void Transform::NotifySubtree() const {
    if (watchers_) NotifyWatchers();
    for (const Transform* c : children_)
        if (c->watchersBelow_) c->NotifySubtree();
}

void Transform::CountWatchers(int delta) {
    // Keeps watchersBelow_ equal to a transform's own watchers plus those of its descendants,
    // which lets NotifySubtree skip branches without any.
    for (Transform* t = this; t; t = t->parent_)
        t->watchersBelow_ += delta;
}

Transform::~Transform() {
    // Releases the watchers that are left, so none keeps a pointer to a dead transform. Unwatch
    // removes the head each time, which ends the loop.
    while (watchers_)
        Unwatch(watchers_);
}

void Transform::NotifyWatchers() const {
    for (TransformWatcher* w = watchers_; w;) {
        TransformWatcher* next = w->nextWatcher_; // a watcher may stop watching when told
        w->TransformChanged();
        w = next;
    }
}

void Transform::Watch(TransformWatcher* watcher) {
    if (watcher->watched_ == this) return;
    if (watcher->watched_) watcher->watched_->Unwatch(watcher);
    watcher->watched_ = this;
    watcher->nextWatcher_ = watchers_;
    // Added at the head, so a watcher that joins during a notification is not told in that same
    // round.
    watchers_ = watcher;
    CountWatchers(1);
}

void Transform::Unwatch(TransformWatcher* watcher) {
    if (watcher->watched_ != this) return;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
        if (*link == watcher) {
            *link = watcher->nextWatcher_;
            break;
        }
    }
    watcher->watched_ = nullptr;
    watcher->nextWatcher_ = nullptr;
    CountWatchers(-1);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::ComputeLocalToWorld() const {
    // Scales first, then rotates, then moves. With scale 2, a 90 degree turn about y and position
    // (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
}
// The last column of LocalToWorld() alone, bit for bit: with a finite pose the local matrix
// translate(1, p) * mat4_cast(q) * scale(1, s) has (p + 0, 1) there (the + 0 turns -0 into +0, as the
// product's zero terms do), and a product's last column needs only the right side's last column. A
// walking figure asks for its position every frame; nothing may need the rest of its matrix.
glm::vec3 Transform::ComputePosition() const {
    const glm::vec3& p = localPosition_;
    const glm::quat& q = localRotation_;
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    // With an infinity or NaN in the pose, the product's zero terms turn into NaN and reach the
    // last column, so the shortcut would differ from the full matrix.
    if (!finite) return glm::vec3(LocalToWorld()[3]);
    const glm::vec4 local(p + glm::vec3(0.f), 1.f);
    if (!parent_) return glm::vec3(local);
    const glm::mat4& m = parent_->LocalToWorld();
    return glm::vec3(m[0] * local[0] + m[1] * local[1] + m[2] * local[2] + m[3] * local[3]);
}

// Children placed in world space (SetPosition) invert their parent's matrix: once per change, not per call.
const glm::mat4& Transform::WorldToLocal() const {
    if (inverseDirty_) {
        // The inverse exists only while no scale up the chain has a zero axis.
        worldToLocal_ = glm::inverse(LocalToWorld());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}
glm::quat Transform::Rotation() const {
    if (rotationDirty_) {
        // Composed from quaternions instead of taken from the matrix, so scale cannot distort it;
        // normalizing stops rounding from building up down a deep chain.
        rotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return rotation_;
}
glm::vec3 Transform::LossyScale() const {
    if (scaleDirty_) {
        // A product per axis that ignores rotation. Under a parent scaled (2, 1, 1), a child
        // turned 90 degrees about y reports (2, 1, 1), although its own z axis is the stretched
        // one.
        lossyScale_ = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    // For a parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored as (2, 0, 0).
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.f)) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.f)) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - Position();
    // A target within about a millionth of a unit gives no direction, so the rotation stays as it
    // is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // An up vector within about 0.8 degrees of the view line leaves the sideways axis undefined.
    // With the default up this happens when looking straight up or down, and +z is used instead.
    glm::vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    // quatLookAtLH looks along +z, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set, or the former ancestors would keep counting these
    // watchers.
    if (watchersBelow_) parent_->CountWatchers(-watchersBelow_);
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // Refuses a descendant as parent without any report, since a cycle would make the walks up
    // parent_ endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before the links change, as these getters go through the old parent.
    glm::vec3 wp = Position(), ws = LossyScale();
    glm::quat wr = Rotation();
    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchersBelow_) parent_->CountWatchers(watchersBelow_);
    }
    if (keepWorldPose) {
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
        // World scale 3 under a parent scale of 2 gives 1.5; a zero parent axis keeps the world
        // value instead of dividing. On this path watchers are told three times, the last time
        // with the final pose.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    if (owner_) owner_->OnParentChanged();
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C, and a huge
    // index means last. Reordering does not mark anything dirty or tell watchers.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_ && c->owner_->Name() == name) return c;
    return nullptr;
}
bool Transform::IsChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == a) return true;
    return false;
}
Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

glm::quat Transform::QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerOf(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    auto R = [&](int r, int c) { return m[c][r]; };
    // Rounding can push the sine slightly past 1, where asin gives NaN. asin stays within 90
    // degrees either way, so angles of (100, 0, 0) come back as the equal turn (80, 180, 180).
    float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near straight up or down, y and z turn about the same axis, so z is set to 0 and y takes
        // both: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        // Turns -90 into 270. A tiny negative such as -0.00001 would land at or just under 360, so
        // the next line makes it 0.
        if (e[i] < 0) e[i] += 360.f;
        if (e[i] >= 359.9999f) e[i] = 0;
    }
    return e;
}
