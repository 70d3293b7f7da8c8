/*
 * Registers a group with its scene while enabled and tests whether members' boxes fit inside its
 * own. Joining and leaving both move the group epoch on, so each RenderGroupLink looks its group
 * up again at its next Get. Stray marks a misfit and logs the first.
 */
#include "platform/render/RenderGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

Bounds RenderGroup::WorldBounds() const {
    return TransformBounds(localBounds, transform().LocalToWorld());
}

void RenderGroup::OnEnable() {
    inSight_ = nearSight_ = true;
    skipped_ = walked_ = clean_ = strayed_ = false;
    RenderWorld& world = RenderWorld::Of(scene());
    RenderWorld::Join(world.GroupList(), this, registryIndex_);
    world.GroupsChanged();
}

void RenderGroup::OnDisable() {
    RenderWorld& world = RenderWorld::Of(scene());
    RenderWorld::Leave(world.GroupList(), this, registryIndex_);
    world.GroupsChanged();
}

bool RenderGroup::Holds(const Bounds& world) const {
    // Per axis, slack is how far the member sticks out: centre offset plus its extent minus the
    // box's. With a box extent of 4, an extent of 1 at offset 3 gives 0 and fits; at 3.5 it gives
    // 0.5 and fails. The tolerance grows with the box to absorb rounding.
    const glm::vec3 slack = glm::abs(world.center - world_.center) + world.extents - world_.extents;
    const float tolerance = 1e-4f * (1.f + glm::length(world_.extents));
    return slack.x <= tolerance && slack.y <= tolerance && slack.z <= tolerance;
}

bool RenderGroup::Holds(const glm::vec3 (&points)[4]) const {
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Holds(Bounds::FromMinMax(lo, hi));
}

void RenderGroup::Stray(const GameObject& member) {
    strayed_ = true;
    if (logged_) return;
    logged_ = true;
    Log::Debug("RenderGroup \"", gameObject()->Name(), "\": \"", member.Name(),
               "\" is drawn outside its box; its members are tested one by one until all are back inside");
}

RenderGroup* RenderGroupLink::Get(const RenderWorld& world, const Transform& member) {
    // Epoch 0 never matches, as the world's count starts at 1; a null group is kept too.
    if (epoch_ != world.GroupEpoch()) {
        group_ = world.GroupOf(member);
        epoch_ = world.GroupEpoch();
    }
    return group_;
}
