/*
 * Turns a platform at a steady rate and runs a rope that counts what reaches it and tears when the
 * count is full. Trigger events only raise the count; Update turns it into colour and text, then
 * tears the rope once. After that the torn flag stops further updates.
 */
#include "tube/MovingProps.h"

#include "effects/ColorsController.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/rope/RopeSimulation.h"
#include "platform/rope/scene/Rope.h"
#include "platform/ui/Text.h"
#include "tube/RopeSweepCut.h"

#include <algorithm>
#include <string>

void RotatingPlatform::FixedUpdate() {
    rotation = transform().LocalEulerAngles();
    // The speed is added per physics step without a time factor, so the turning rate depends on
    // the step length.
    rotation.z += speed;
    transform().SetLocalEulerAngles(rotation);
}

void FinishRope::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Money")) ++currentCount;
}

void FinishRope::Update() {
    if (isTorn) return;
    // A count of 3 out of 12 gives 0.25. A maximum of 0 gives 1, avoiding the division, and the
    // rope tears on its first update.
    const float t = maxCount > 0 ? std::clamp(float(currentCount) / float(maxCount), 0.f, 1.f) : 1.f;
    const glm::vec4 c = emptyColor + (fullColor - emptyColor) * t;
    if (meshRenderer) {
        Material* own = meshRenderer->material();
        own->color = c;
        own->emissionColor = ColorsController::MakeLowerVue(c, 0.8f);
    }
    if (text) text->SetText(std::to_string(currentCount) + "/" + std::to_string(maxCount));
    if (currentCount >= maxCount) {
        Tear();
        HideText();
    }
}

void FinishRope::Tear() {
    // Set before the checks below, so a rope lacking its actor, simulation or camera still counts
    // as torn and isn't tried again.
    isTorn = true;
    RopeActor* actor = rope ? rope->Actor() : nullptr;
    RopeSimulation* sim = rope ? rope->Simulation() : nullptr;
    const CameraAgent* camera = CameraController::Instance ? CameraController::Instance->camera : nullptr;
    if (!actor || !sim || !camera) return;
    const float w = float(Input::ScreenWidth()), h = float(Input::ScreenHeight());
    // The cut is a vertical line through the middle of the screen: at 1080 by 1920 it runs from
    // (540, -1920) to (540, 1920).
    const glm::vec2 C(w * 0.5f, -h), D(w * 0.5f, h);
    bool torn = false;
    for (int i = 0; i < int(actor->Elements().size()); ++i) {
        // Size and element are read afresh on each pass, so the loop follows whatever TearAt
        // leaves in the list.
        const RopeElement e = actor->Elements()[size_t(i)];
        const glm::vec2 A(
            camera->GetWorldToScreenPoint(glm::vec3(sim->ParticlePositions()[size_t(e.particleA)])));
        const glm::vec2 B(
            camera->GetWorldToScreenPoint(glm::vec3(sim->ParticlePositions()[size_t(e.particleB)])));
        float r = 0, s = 0;
        if (!RopeSweepCut::SegmentSegmentIntersection(A, B, C, D, r, s)) continue;
        actor->TearAt(i);
        torn = true;
        if (VibrationController::Instance) VibrationController::Instance->TriggerHeavyImpact();
        SoundController::Play(GameSound::Slice, 1, 0.08f);
    }
    // Constraints are rebuilt once after the loop, however many elements were cut.
    if (torn) actor->RebuildConstraints();
}

void FinishRope::HideText() {
    if (!text) return;
    // Switches off the parent, which takes everything else under it along; a label without a
    // parent stays visible.
    if (Transform* parent = text->transform().Parent()) parent->gameObject()->SetActive(false);
}
