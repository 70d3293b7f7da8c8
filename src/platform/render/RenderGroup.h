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
// frame after enable walks. Cost: one box test per group a frame; members find their group through
// their parents.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

#include <glm/vec3.hpp>

class GameObject;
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
    const Transform* root_ = nullptr;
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
