// Character: what workers and customers share — walking toward a point at a speed that a short
// speed-up raises, turning smoothly about the vertical, animator triggers and a hands anchor.
//
//   if (WalkTo(target)) PlayAnimation("Idle");   // one frame of walking, or arrived
//   PlayAnimation("Carry");
//
// Cost: a normalise, a quaternion look and an nlerp per walking frame.
#pragma once

#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

class Animator;
class ParticleSystem;
class Transform;

class Character : public Component {
public:
    Animator* animator = nullptr;       // takes "Idle", "Walk", "Carry", "CarryIdle"
    Transform* handsPosition = nullptr; // where a carried product is held
    ParticleSystem* speedPs = nullptr;  // plays while the speed-up is on
    float speed = 10;                   // units per second
    float speedUpMultiplier = 1.5f;
    float closestDistance = 0.05f; // arrival threshold on the squared distance
    bool IsSpeedUpEnabled = false;

    void SetSpeed(float s) { speed = s; }
    // One frame of walking along `direction` (not clamped at the target), turning toward it.
    void MoveTo(const glm::vec3& direction);
    // One frame of turning a quarter of the way toward `direction` flattened onto the ground.
    void LookAt(const glm::vec3& direction);
    void PlayAnimation(std::string_view name);
    void ActivateSpeedUp();
    void DeactivateSpeedUp();

    bool IsArrived(const glm::vec3& point) const;
    // One frame of walking to `target`; true, without a step, once arrived.
    bool WalkTo(const glm::vec3& target);
    float CurrentSpeed() const { return speed * (IsSpeedUpEnabled ? speedUpMultiplier : 1.f); }

private:
    // LookAt's new rotation; false when there is no heading to turn to.
    bool TurnedTowards(const glm::vec3& direction, glm::quat& rotation) const;
};
