// LookAsCamera: keeps its object looking the way the main camera looks (same forward, world up),
// so flat labels read square-on wherever they stand on screen.
// Turns after the camera is placed for the frame. Cost: one look rotation per frame; none while the
// scene is not drawn, nor while its RenderGroup was passed over in the last frame built.
#pragma once

#include "platform/camera/AfterCamera.h"
#include "platform/render/RenderGroup.h"

class LookAsCamera : public AfterCameraComponent {
public:
    void AfterCamera() override;
    void OnHierarchyChanged() override { group_.Reset(); }

private:
    RenderGroupLink group_;
};
