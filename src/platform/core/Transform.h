// Transform: local pose (position, rotation, scale) within a parent; world pose derived on demand.
//
//   t.SetLocalPosition({0, 1, 0});
//   glm::vec3 p = t.Position();                // world
//   t.SetParent(&other, /*keepWorldPose=*/true);
//   t.SetLocalEulerAngles({0, 90, 0});         // degrees, applied z, then x, then y
//
// Cost: world getters recompute a cached matrix, its inverse, rotation and scale only after this or an
// ancestor changed; a change marks the descendants not already waiting for that, and tells the watchers below
// (one virtual call each); Version() walks up the parents.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

class GameObject;
class Transform;

// Told whenever the world pose of the transform it watches, or the layer of that transform's object,
// may have changed (each time Transform::Version() moves on, and on GameObject::SetLayer). Systems
// that mirror poses use it to visit only what changed. It must stop watching before it dies.
class TransformWatcher {
public:
    virtual void TransformChanged() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
    Transform* watched_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local pose.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const { return EulerOf(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World pose.
    glm::vec3 Position() const { return dirty_ ? ComputePosition() : glm::vec3(localToWorld_[3]); }
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const { return EulerOf(Rotation()); }
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Both at once, one change for the children: the same local pose as SetPosition then SetRotation.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    const glm::mat4& LocalToWorld() const {
        if (dirty_) ComputeLocalToWorld();
        return localToWorld_;
    }
    const glm::mat4& WorldToLocal() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // Hierarchy. Children are kept in sibling order (the UI's draw order).
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* Find(std::string_view childName) const; // direct children only
    bool IsChildOf(const Transform* ancestor) const;   // true for itself too
    Transform* Root();

    // Moves on whenever the world pose of this transform may have changed (only compared for equality).
    uint64_t Version() const {
        uint64_t v = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            v = v > t->stamp_ ? v : t->stamp_;
        return v;
    }
    // At most one transform at a time per watcher; Unwatch is a no-op for one not watching this.
    void Watch(TransformWatcher* watcher);
    void Unwatch(TransformWatcher* watcher);

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerOf(const glm::quat& q); // degrees in [0, 360)

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void NotifyWatchers() const;
    void MarkSubtreeDirty();
    bool Waiting() const { return dirty_ && rotationDirty_ && inverseDirty_ && scaleDirty_; } // every cache
    void NotifySubtree() const;
    void CountWatchers(int delta); // on this and its ancestors
    void ComputeLocalToWorld() const;
    glm::vec3 ComputePosition() const;
    void DetachFromParent();

    GameObject* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 localToWorld_{1.f};
    mutable glm::mat4 worldToLocal_{1.f};
    mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f}; // world, composed down the parent chain
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool scaleDirty_ = true;
    mutable glm::vec3 lossyScale_{1.f};
    TransformWatcher* watchers_ = nullptr;
    uint64_t stamp_ = 0;        // when its own pose or parent last changed: lastStamp_ then
    int watchersBelow_ = 0;     // watchers on it and its descendants
    static uint64_t lastStamp_; // process-wide, only ever counts up
};
