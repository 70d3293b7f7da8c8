// LineHooks: where stations and lines reach the camera rig and the HUD, which live in other folders.
// The scene wires each hook once; an empty hook does nothing (tests, and runs before the HUD exists).
//
//   LineHooks::SelectVirtualCamera = [](VirtualCamera* v) {
//   CameraController::Instance->SelectVirtualCamera(v); }; LineHooks::UpgradeInfoPanel = [] { return
//   HUD::Instance ? &HUD::Instance->UpgradeInfoPanel : nullptr; };
#pragma once

#include <functional>

class VirtualCamera;
class IUpgradeInfoPanel;

struct LineHooks {
    // CameraController.SelectVirtualCamera: makes the view live.
    static inline std::function<void(VirtualCamera*)> SelectVirtualCamera;
    // HUD.ShowSelectableGroup: the HUD switches to its station group.
    static inline std::function<void()> ShowSelectableGroup;
    // HUD.UpgradeInfoPanel, or none while there is no HUD.
    static inline std::function<IUpgradeInfoPanel*()> UpgradeInfoPanel;

    static void Reset() {
        SelectVirtualCamera = nullptr;
        ShowSelectableGroup = nullptr;
        UpgradeInfoPanel = nullptr;
    }
};
