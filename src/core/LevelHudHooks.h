// LevelHudHooks: where the level controller reaches the HUD, which lives in another folder. The scene
// wires each hook once; an empty hook does nothing (tests, and runs before the HUD exists):
//
//   LevelHudHooks::ShowMainGroup = [] { if (HUD::Instance) HUD::Instance->ShowMainGroup(); };
//   LevelHudHooks::ShowArrowUp = [] { if (HUD::Instance) HUD::Instance->ArrowButtons.ShowArrowUp(); };
//   LevelHudHooks::OnArrowUpClick = [](std::function<void()> a) {
//       if (HUD::Instance) HUD::Instance->ArrowButtons.OnArrowUpClick(std::move(a));
//   };
//
// Cost: one std::function call per hook.
#pragma once

#include <functional>

struct LevelHudHooks {
    using Action = std::function<void()>;

    // The HUD switches to its main group (the whole line in view).
    static inline Action ShowMainGroup;
    // The line-switch arrows: activate / deactivate the arrow's object.
    static inline Action ShowArrowUp, HideArrowUp, ShowArrowDown, HideArrowDown;
    // Replaces every click listener of the arrow with `action`.
    static inline std::function<void(Action action)> OnArrowUpClick, OnArrowDownClick;

    static void Reset() {
        ShowMainGroup = ShowArrowUp = HideArrowUp = ShowArrowDown = HideArrowDown = nullptr;
        OnArrowUpClick = OnArrowDownClick = nullptr;
    }
};
