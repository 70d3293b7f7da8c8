/*
 * Copies the camera's direction, not its position, by aiming at a point one forward vector away
 * from the object itself.
 */
#include "input/LookAsCamera.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"

void LookAsCamera::AfterCamera() {
    const CameraController* controller = CameraController::Instance;
    if (!controller || !controller->camera) return;
    const Transform& cam = controller->camera->transform();
    transform().LookAt(transform().Position() + cam.Forward(), {0.f, 1.f, 0.f});
}
