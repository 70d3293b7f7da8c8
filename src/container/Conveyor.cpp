/*
 * Moves pieces by physics and the belt by texture scrolling, two effects that share only the
 * on/off state. Conveyor passes activation on to its wind zone, whose trigger callback applies the
 * force, while Update advances the scroll.
 */
#include "container/Conveyor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>

void WindZone::Activate() {
    isActive = true;
    gameObject()->SetActive(true);
}

// The field exists only while its object is active: switching it off ends every overlap.
void WindZone::Deactivate() {
    isActive = false;
    gameObject()->SetActive(false);
}

void WindZone::OnTriggerStay(Collider& other) {
    // Colliders without a rigid body are skipped.
    if (Rigidbody* body = other.AttachedRigidbody()) body->AddForce(force);
}

void Conveyor::Activate() {
    isActive = true;
    if (windZone) windZone->Activate();
}

void Conveyor::Deactivate() {
    isActive = false;
    if (windZone) windZone->Deactivate();
}

glm::vec3 Conveyor::PointAlong(float along, float across) const {
    const Collider* zone = windZone ? windZone->gameObject()->GetComponent<Collider>() : nullptr;
    if (!zone) return transform().Position();
    const Bounds box = zone->GetBounds();
    const glm::vec3 flat{windZone->force.x, 0.f, windZone->force.z};
    // A force with no horizontal part cannot be normalized, so +x stands in.
    const glm::vec3 dir = glm::dot(flat, flat) > 0 ? glm::normalize(flat) : glm::vec3(1, 0, 0);
    const glm::vec3 side{-dir.z, 0.f, dir.x};
    const glm::vec3 half = box.extents;
    const float length = glm::dot(glm::abs(dir), half), width = glm::dot(glm::abs(side), half);
    return box.center + dir * (length * (2 * along - 1)) + side * (width * across);
}

void Conveyor::Update() {
    if (!isActive) return;
    offset += speed * Time::DeltaTime();
    if (!renderer) return;
    if (Material* belt = renderer->material(1)) belt->SetTextureOffset("_MainTex", {0.f, offset});
}
