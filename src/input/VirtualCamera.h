// VirtualCamera: the game's handle on one engine VirtualView (a station's or a line's view).
// It registers with CameraController on creation, so the controller must exist first.
//
//   vcam->blendedCamera = view;         // scene data
//   CameraController::Instance->SelectVirtualCamera(vcam);
//
// Cost: O(1).
#pragma once

#include "platform/camera/VirtualView.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class VirtualCamera : public Component {
public:
    Ref<VirtualView> blendedCamera; // scene data; the view on the same object when left empty

    void SetPriority(int priority);
    int Priority() const; // 0 without a view

    void OnCreate() override;
};
