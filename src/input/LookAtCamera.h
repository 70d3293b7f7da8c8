// LookAtCamera: keeps its object's forward pointed at the main camera, world up kept up.
// Turns after the camera is placed for the frame. Cost: one look rotation per frame; none while its
// RenderGroup was passed over in the last frame built (well out of sight).
#pragma once

#include "platform/camera/AfterCamera.h"
#include "platform/render/RenderGroup.h"

class LookAtCamera : public AfterCameraComponent {
public:
    void AfterCamera() override;
    void OnHierarchyChanged() override { group_.Reset(); }

private:
    RenderGroupLink group_;
};
