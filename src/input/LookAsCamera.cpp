/*
 * Gives the object the main camera's forward direction after the checks that let an undrawn or
 * skipped label keep its old rotation.
 */
#include "input/LookAsCamera.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderWorld.h"

void LookAsCamera::AfterCamera() {
    if (!scene().IsDrawn()) return; // a label's turn is only seen
    if (const RenderGroup* g = group_.Get(RenderWorld::Of(scene()), transform()); g && g->Skipped()) return;
    const CameraController* controller = CameraController::Instance;
    if (!controller || !controller->camera) return;
    const Transform& cam = controller->camera->transform();
    // The target is offset from the object itself, so the camera's position plays no part.
    transform().LookAt(transform().Position() + cam.Forward(), {0.f, 1.f, 0.f});
}
