/*
 * Pushes pieces along the belt and scrolls its texture to match the running state. The conveyor
 * passes Activate and Deactivate on to its wind zone, whose physics callback applies the force,
 * while Update handles the picture alone.
 */
#include "container/Conveyor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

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

void Conveyor::Update() {
    if (!isActive) return;
    // Advanced before the renderer check, so the offset keeps growing even without a renderer.
    offset += speed * Time::DeltaTime();
    if (!renderer) return;
    if (Material* belt = renderer->material(1)) belt->SetTextureOffset("_MainTex", {0.f, offset});
}
