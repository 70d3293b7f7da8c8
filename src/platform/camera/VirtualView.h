// VirtualView: a camera position the main camera can be handed to. It has no lens of its own
// beyond an optional field of view; its pose is its transform's world pose.
//
//   auto* view = go->AddComponent<VirtualView>();
//   view->SetPriority(8);            // the enabled view with the highest priority is live
//   view->SetEnabled(false);         // a disabled (or inactive) view never is
//
// Ties between equal priorities go to the view that was enabled or raised most recently, so
// lowering every other view never makes the camera jump to an arbitrary one of them.
// Enabling a view adds a VirtualViewSystem to its scene if there is none (see VirtualViewSystem.h).
// Cost: SetPriority is O(1); the system scans the enabled views once per frame.
#pragma once

#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"

#include <cstdint>

class VirtualViewSystem;

class VirtualView : public Component {
public:
    float fieldOfView = 0.f; // degrees; > 0 sets the camera's lens while live, else the camera keeps its own

    int Priority() const { return priority_; }
    // A raise counts as the most recent change among equal priorities; lowering does not.
    void SetPriority(int priority);

    // World pose; lensFallback is used when this view sets no field of view.
    CameraPose Pose(float lensFallback) const;

    // Order of the last enable or raise (larger is later).
    uint64_t Stamp() const { return stamp_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Touch();

    int priority_ = 0;
    uint64_t stamp_ = 0;
    VirtualViewSystem* system_ = nullptr;
};
