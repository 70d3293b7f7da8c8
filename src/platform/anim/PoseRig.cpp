/*
 * Poses a figure's limbs from sine waves instead of stored keyframes. OnStart records each part's
 * rest transform; LateUpdate mixes two poses, advances the stride and breath cycles and writes the
 * parts as offsets from that record, so nothing drifts from frame to frame.
 */
#include "platform/anim/PoseRig.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

// PoseOf returns this by reference, so it must outlive the call. Its swings are zero.
const PoseRig::Pose kStill{};

// Linear: legSwing 0 to 35 at t 0.4 gives 14. A field added to Pose must be mixed here too, in
// declaration order, or it keeps its default.
PoseRig::Pose Mix(const PoseRig::Pose& a, const PoseRig::Pose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.legSwing, b.legSwing), mix(a.armSwing, b.armSwing), mix(a.armRaise, b.armRaise),
            mix(a.bob, b.bob),           mix(a.breathe, b.breathe),   mix(a.cadence, b.cadence)};
}

} // namespace

const PoseRig::Pose& PoseRig::PoseOf(const std::string& state) const {
    for (const auto& [name, pose] : poses)
        if (name == state) return pose;
    return kStill;
}

PoseRig::Rest PoseRig::Capture(Transform* t) {
    if (!t) return {};
    return {t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
}

void PoseRig::OnStart() {
    body_ = Capture(body);
    head_ = Capture(head);
    leftArm_ = Capture(leftArm);
    rightArm_ = Capture(rightArm);
    leftLeg_ = Capture(leftLeg);
    rightLeg_ = Capture(rightLeg);
    looks_.clear();
    for (Transform* part : {body, head, leftArm, rightArm, leftLeg, rightLeg})
        if (MeshRenderer* r = part ? part->gameObject()->GetComponent<MeshRenderer>() : nullptr)
            looks_.push_back(r);
}

bool PoseRig::Seen() const {
    bool any = false;
    // Renderers destroyed since OnStart read as empty and do not count.
    for (const Ref<MeshRenderer>& look : looks_)
        if (const MeshRenderer* r = look.Get()) {
            if (r->NearSight()) return true;
            any = true;
        }
    return !any;
}

void PoseRig::Turn(const Rest& r, float degrees) {
    // Starting from the rest rotation makes the angle absolute; building on the current one would
    // spin the limb.
    if (r.t) r.t->SetLocalRotation(r.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

void PoseRig::LateUpdate() {
    if (!animator || !scene().IsDrawn()) return; // limbs are looks: nothing hangs from or collides with them
    blended_ = Mix(PoseOf(animator->PreviousState()), PoseOf(animator->CurrentState()), animator->Blend());
    const float dt = Time::DeltaTime() * animator->speed;
    // Adding up steps lets cadence change without a jump in the stride. 0.98 plus 0.02 s at
    // cadence 1.6 wraps to 0.012.
    phase_ = std::fmod(phase_ + dt * blended_.cadence, 1.f);
    breath_ = std::fmod(breath_ + dt * 0.5f, 1.f);
    if (!Seen()) return; // the cycle goes on unseen; the limbs are posed again before they can be seen

    const float stride = std::sin(phase_ * glm::two_pi<float>());
    Turn(leftLeg_, blended_.legSwing * stride);
    Turn(rightLeg_, -blended_.legSwing * stride);
    // Arms swing against the legs of their side; a raised arm points forward (-x turn lifts it).
    Turn(leftArm_, -blended_.armRaise - blended_.armSwing * stride);
    Turn(rightArm_, -blended_.armRaise + blended_.armSwing * stride);

    if (body_.t) {
        const float breath = blended_.breathe * std::sin(breath_ * glm::two_pi<float>());
        // The absolute value gives two rises per stride, at phases 0.25 and 0.75.
        body_.t->SetLocalPosition(body_.position + glm::vec3(0, blended_.bob * std::fabs(stride), 0));
        // Width gives way as height grows: a breath of 0.03 scales y by 1.03 and x and z by 0.985,
        // nearly keeping the volume.
        body_.t->SetLocalScale(body_.scale * glm::vec3(1 - breath * 0.5f, 1 + breath, 1 - breath * 0.5f));
    }
    if (head_.t) // a nod with each step
        head_.t->SetLocalRotation(
            head_.rotation * glm::angleAxis(glm::radians(60.f * blended_.bob * stride), glm::vec3(1, 0, 0)));
}
