/*
 * Moves and turns a character one frame at a time. WalkTo tests arrival before it steps, and
 * otherwise hands the remaining offset to MoveTo, which shares its turning with LookAt through
 * TurnedTowards. The speed-up flag feeds CurrentSpeed, so a change shows in the next step.
 */
#include "sell/Character.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

void Character::MoveTo(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // A near-zero direction gives no step instead of a division by zero.
    const glm::vec3 d = length > 1e-5f ? direction / length : glm::vec3(0);
    const glm::vec3 position = transform().Position() + d * CurrentSpeed() * Time::DeltaTime();
    glm::quat rotation;
    if (TurnedTowards(direction, rotation))
        transform().SetPositionAndRotation(position, rotation); // one change for the whole figure
    else
        transform().SetPosition(position);
}

void Character::LookAt(const glm::vec3& direction) {
    glm::quat rotation;
    if (TurnedTowards(direction, rotation)) transform().SetRotation(rotation);
}

bool Character::TurnedTowards(const glm::vec3& direction, glm::quat& rotation) const {
    const glm::vec3 flat{direction.x, 0, direction.z};
    // Straight above or below: no heading to turn to, so keep the current one.
    if (glm::dot(flat, flat) < 1e-12f) return false;
    const glm::quat target = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
    glm::quat current = transform().Rotation();
    // A quaternion and its negative are the same rotation; matching signs makes the blend take the
    // shorter way round.
    glm::quat to = glm::dot(current, target) < 0.f ? -target : target;
    rotation = glm::normalize(current * 0.75f + to * 0.25f);
    return true;
}

void Character::PlayAnimation(std::string_view name) {
    if (animator) animator->SetTrigger(name);
}

void Character::ActivateSpeedUp() {
    // Repeated taps stop here, so the particles are not started again.
    if (IsSpeedUpEnabled) return;
    IsSpeedUpEnabled = true;
    if (speedPs) speedPs->Play();
    if (animator) animator->speed = speedUpMultiplier;
}

void Character::DeactivateSpeedUp() {
    if (!IsSpeedUpEnabled) return;
    IsSpeedUpEnabled = false;
    if (speedPs) speedPs->Stop();
    if (animator) animator->speed = 1;
}

bool Character::IsArrived(const glm::vec3& point) const {
    const glm::vec3 d = point - transform().Position();
    // Both sides are squared: the default 0.05 means about 0.22 units.
    return glm::dot(d, d) < closestDistance;
}

bool Character::WalkTo(const glm::vec3& target) {
    if (IsArrived(target)) return true;
    MoveTo(target - transform().Position());
    return false;
}
