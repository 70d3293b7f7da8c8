// FpsCounter: the frame rate, averaged over half a second of real time, shown in the top left
// corner with the debug GUI while its object is active.
//
//   go->AddComponent<FpsCounter>();   // the debug menu's FPSCounter object
//
// Cost: an add per frame and one label.
#pragma once

#include "platform/core/Component.h"

class FpsCounter : public Component {
public:
    float Fps() const { return fps_; }
    float interval = 0.5f; // seconds between updates

    void OnEnable() override;
    void Update() override;

private:
    float fps_ = 0, elapsed_ = 0;
    int frames_ = 0;
};
