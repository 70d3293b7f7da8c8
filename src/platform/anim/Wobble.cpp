#include "platform/anim/Wobble.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

Transform& Wobble::Target() const {
    return target ? *target : transform();
}

void Wobble::OnStart() {
    baseScale_ = Target().LocalScale();
    look_ = Target().gameObject()->GetComponent<MeshRenderer>();
    // Jellies made in one frame should not wobble in step.
    time_ = std::fmod(static_cast<float>(reinterpret_cast<uintptr_t>(this) >> 4) * 0.137f, 1.f);
}

void Wobble::Kick(float strength) {
    // Kicks do not add up: the stronger of the old and new amplitude stays.
    amplitude_ = std::max(amplitude_, amount * strength);
}

void Wobble::LateUpdate() {
    const float dt = Time::DeltaTime();
    if (dt <= 0 || !scene().IsDrawn()) return; // only the look changes: nothing reads the scale back
    const glm::vec3 p = transform().Position();
    if (hasLast_) {
        const bool nowMoving = glm::length(p - lastPosition_) > restSpeed * dt;
        if (moving_ && !nowMoving) Kick();
        moving_ = nowMoving;
    }
    lastPosition_ = p;
    hasLast_ = true;

    time_ += dt;
    amplitude_ *= std::exp(-damping * dt);
    const float w = glm::two_pi<float>() * frequency;
    stretch_ = amplitude_ * std::sin(w * time_) + idleAmount * std::sin(w * 0.3f * time_);
    // Out of sight the wobble goes on unseen: the scale is set again before it can be seen.
    if (const MeshRenderer* look = look_.Get(); look && !look->NearSight()) return;
    Target().SetLocalScale(baseScale_ * glm::vec3(1 - stretch_ * 0.5f, 1 + stretch_, 1 - stretch_ * 0.5f));
}
