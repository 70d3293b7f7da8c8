// CameraController: the one place that knows the main camera's rig and every virtual camera, and
// makes one of them the live view by priority (selected 8, the rest 4).
//
//   CameraController::Instance->camera->GetScreenPointerRay();
//   CameraController::Instance->SelectVirtualCamera(line->virtualCamera);
//
// The engine's view system does the choosing and blending (VirtualViewSystem.h).
// Cost: a selection is O(registered cameras).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

class CameraAgent;
class VirtualCamera;

class CameraController : public Component {
public:
    static inline CameraController* Instance = nullptr;
    static constexpr int SelectedPriority = 8;
    static constexpr int IdlePriority = 4;

    CameraAgent* camera = nullptr;                  // scene data: the main camera's agent
    std::vector<Ref<VirtualCamera>> virtualCameras; // in creation order; destroyed ones read empty

    CameraAgent* Camera() const { return camera; }

    void AddVirtualCamera(VirtualCamera* virtualCamera);
    // Every registered camera to 4, then this one to 8 (registered or not).
    void SelectVirtualCamera(VirtualCamera* virtualCamera);
    // The registered camera at index to 8, all others to 4; outside the list every one gets 4.
    void SelectVirtualCamera(int index);

    void OnCreate() override;
    void OnDestroy() override;
};
