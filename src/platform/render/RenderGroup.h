// RenderGroup: a subtree whose drawn things stay inside one box, such as a building. Each frame the
// frame builder tests the box first; while it is more than the sight margin outside the view, the
// subtree's mesh renderers and world-space UI graphics are passed over without a matrix or a test
// each (their NearSight reads false, as their own tests would have said).
//
//   auto* group = root->AddComponent<RenderGroup>();
//   group->localBounds = Bounds::FromMinMax({-4, 0, -6}, {4, 3, 6}); // in the root's own space
//
// The box is a promise the frame builder checks whenever it walks the group: a renderer or graphic
// found outside it (a part flung away) has the group walked one by one, like any other subtree,
// until a walk finds everything inside again. Only what leaves the box while the group is passed
// over goes unseen, so the box must hold everything that moves there on its own. A renderer or
// graphic belongs to the nearest enabled group up its parents, its own object included; the first
// frame after enable walks. Cost: one box test per group a frame; a member keeps its group in a
// RenderGroupLink and looks it up through its parents only after a change.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

#include <cstdint>
#include <glm/vec3.hpp>

class GameObject;
class RenderWorld;
class Transform;

class RenderGroup : public Component {
public:
    Bounds localBounds;

    Bounds WorldBounds() const;
    // What the last frame built found (true until one has, and again on enable).
    bool InSight() const { return inSight_; }
    bool NearSight() const { return nearSight_; }
    // Whether the last frame built passed the members over.
    bool Skipped() const { return skipped_; }
    // Whether a world box, or the box around four points, lies inside the box as last built.
    bool Holds(const Bounds& world) const;
    bool Holds(const glm::vec3 (&points)[4]) const;
    // A member found outside the box this frame (logged at debug level the first time).
    void Stray(const GameObject& member);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    friend class FrameBuilder;
    Bounds world_;
    int registryIndex_ = -1;
    bool inSight_ = true;
    bool nearSight_ = true;
    bool skipped_ = false;
    bool walked_ = false;
    bool clean_ = false;   // the last walk found every member inside
    bool strayed_ = false; // one was found outside in this frame's walk
    bool logged_ = false;
};

// A member's group, kept until a group joins or leaves or the owner calls Reset — from its
// OnHierarchyChanged, when its object or an ancestor gets another parent.
class RenderGroupLink {
public:
    RenderGroup* Get(const RenderWorld& world, const Transform& member);
    void Reset() { epoch_ = 0; }

private:
    RenderGroup* group_ = nullptr;
    uint64_t epoch_ = 0; // the world's group epoch group_ was found in (0: look again)
};
