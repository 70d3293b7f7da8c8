/*
 * Aims at the camera's position, so objects in different places turn by different angles; without
 * a camera, rotation stays unchanged.
 */
#include "input/LookAtCamera.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"

void LookAtCamera::AfterCamera() {
    const CameraController* controller = CameraController::Instance;
    if (!controller || !controller->camera) return;
    transform().LookAt(controller->camera->transform().Position(), {0.f, 1.f, 0.f});
}
