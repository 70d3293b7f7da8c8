#include "input/LookAtCamera.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RenderWorld.h"

void LookAtCamera::AfterCamera() {
    // Out of sight (its group passed over last frame, well outside the view) it rests.
    if (const RenderGroup* g = group_.Get(RenderWorld::Of(scene()), transform()); g && g->Skipped()) return;
    const CameraController* controller = CameraController::Instance;
    if (!controller || !controller->camera) return;
    transform().LookAt(controller->camera->transform().Position(), {0.f, 1.f, 0.f});
}
