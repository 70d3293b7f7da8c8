/*
 * Makes one view live by rewriting the priorities of the registered virtual cameras at every
 * selection, so the previous choice needs no record. The list is filled by
 * VirtualCamera::OnCreate, which looks for Instance and so needs this component created first.
 */
#include "input/CameraController.h"

#include "input/VirtualCamera.h"
#include "platform/camera/VirtualViewSystem.h"

void CameraController::OnCreate() {
    Instance = this;
    // Added now, while the scene is being built, rather than by the first view to be enabled.
    VirtualViewSystem::Of(scene());
}

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraController::AddVirtualCamera(VirtualCamera* virtualCamera) {
    if (virtualCamera) virtualCameras.push_back(virtualCamera);
}

void CameraController::SelectVirtualCamera(VirtualCamera* virtualCamera) {
    for (const Ref<VirtualCamera>& registered : virtualCameras)
        if (VirtualCamera* v = registered.Get()) v->SetPriority(IdlePriority);
    if (virtualCamera) virtualCamera->SetPriority(SelectedPriority);
}

void CameraController::SelectVirtualCamera(int index) {
    // Emptied entries are skipped but keep their slot, so the indices of later cameras don't
    // shift.
    for (size_t i = 0; i < virtualCameras.size(); ++i)
        if (VirtualCamera* v = virtualCameras[i].Get())
            v->SetPriority(static_cast<int>(i) == index ? SelectedPriority : IdlePriority);
}
