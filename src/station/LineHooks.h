// LineHooks: where stations reach the HUD, which lives in another folder. The scene wires each hook
// once; an empty hook does nothing (tests, and runs before the HUD exists). For example:
//
//   LineHooks::ShowSelectableGroup = [] { if (HUD::Instance) HUD::Instance->ShowSelectableGroup(); };
//   LineHooks::UpgradeInfoPanel = [] { return HUD::Instance ? HUD::Instance->Panel() : nullptr; };
#pragma once

#include <functional>

class IUpgradeInfoPanel;

struct LineHooks {
    // HUD.ShowSelectableGroup: the HUD switches to its station group.
    static inline std::function<void()> ShowSelectableGroup;
    // HUD.UpgradeInfoPanel, or none while there is no HUD.
    static inline std::function<IUpgradeInfoPanel*()> UpgradeInfoPanel;

    static void Reset() {
        ShowSelectableGroup = nullptr;
        UpgradeInfoPanel = nullptr;
    }
};
