// OnScreenLabel: keeps a label over the scene readable — hidden while the point it stands on is off
// the screen, and slid sideways to stay whole inside the screen's width while that point is on it.
//
//   go->AddComponent<LookAsCamera>();      // first: it turns the label for the frame
//   go->AddComponent<OnScreenLabel>();     // the label's own rect decides its width on screen
//
// Runs after the camera is placed (also headless, so that what a report reads matches the screen).
// Cost: per frame, a few projections through the main camera.
#pragma once

#include "platform/camera/AfterCamera.h"

#include <glm/vec3.hpp>

class OnScreenLabel : public AfterCameraComponent {
public:
    float margin = 8; // pixels kept free at the screen's sides

    void OnCreate() override;
    void AfterCamera() override;

private:
    void SetShown(bool shown);
    glm::vec3 home{0}; // the local position the builder gave
    bool shown = true;
};
