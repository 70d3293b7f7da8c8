// PoseRig: procedural limb animation for a figure built from parts (body, head, arms, legs). Each
// state of its Animator names a Pose — how far the legs and arms swing, how high the arms are held,
// how much the body bobs and breathes — and the rig blends the previous state's pose into the
// current one over the animator's cross-fade.
//
//   rig->animator = animator;
//   rig->leftLeg = hipL; rig->rightLeg = hipR; rig->leftArm = shoulderL; ...   (pivots at the joints)
//   rig->poses = {{"Idle", {.breathe = 0.03f}}, {"Walk", {.legSwing = 35, .armSwing = 30, .bob = 0.05f}}};
//
// Limbs turn about their local x axis from the rest pose they had before the first frame; the body
// moves along y. Cost: six transform writes per figure per frame; none while no part's renderer is near
// sight (MeshRenderer::NearSight), nothing while its scene is not drawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

class Animator;
class MeshRenderer;
class Transform;

class PoseRig : public Component {
public:
    struct Pose {
        float legSwing = 0;   // degrees either side of rest, per stride
        float armSwing = 0;   // degrees either side, against the legs
        float armRaise = 0;   // degrees the arms are held forward (carrying)
        float bob = 0;        // units the body rises twice per stride
        float breathe = 0;    // share the body stretches and squashes at rest
        float cadence = 1.6f; // strides per second at animator speed 1
    };

    Animator* animator = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Transform* leftArm = nullptr;
    Transform* rightArm = nullptr;
    Transform* leftLeg = nullptr;
    Transform* rightLeg = nullptr;
    std::vector<std::pair<std::string, Pose>> poses; // by animator state; unnamed states stand still

    PoseRig() { executionOrder = 600; } // after the animator has switched states

    const Pose& PoseOf(const std::string& state) const;
    // The blended pose applied in the last frame.
    const Pose& CurrentPose() const { return blended_; }
    float Phase() const { return phase_; }

    void OnStart() override; // takes the rest pose
    void LateUpdate() override;

private:
    struct Rest {
        Transform* t = nullptr;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
    };
    static Rest Capture(Transform* t);
    static void Turn(const Rest& r, float degrees);

    bool Seen() const; // any part's renderer near sight, or no part with one

    Rest body_, head_, leftArm_, rightArm_, leftLeg_, rightLeg_;
    std::vector<Ref<MeshRenderer>> looks_; // the parts' renderers
    Pose blended_;
    float phase_ = 0;  // stride cycles, 0..1 repeating
    float breath_ = 0; // breathing cycles
};
