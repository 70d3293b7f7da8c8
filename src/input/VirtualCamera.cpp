/*
 * Passes priorities from CameraController's selection on to one engine view, which is looked up
 * once at creation if the scene left it empty.
 */
#include "input/VirtualCamera.h"

#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void VirtualCamera::OnCreate() {
    if (!blendedCamera) blendedCamera = gameObject()->GetComponent<VirtualView>();
    // Registration still follows, so a camera without a view takes up a list index, though setting
    // its priority does nothing.
    if (!blendedCamera) Log::Warning("VirtualCamera on '", gameObject()->Name(), "' drives no VirtualView");
    if (CameraController* controller = CameraController::Instance)
        controller->AddVirtualCamera(this);
    else
        Log::Error("VirtualCamera on '", gameObject()->Name(), "' created before the CameraController");
}

void VirtualCamera::SetPriority(int priority) {
    if (VirtualView* view = blendedCamera.Get()) view->SetPriority(priority);
}

int VirtualCamera::Priority() const {
    const VirtualView* view = blendedCamera.Get();
    return view ? view->Priority() : 0;
}
