// UIWindowGroups: a window with several alternative content groups, one shown at a time.
//
//   hud->ShowGroup(1, 0.2f);   // cross-fade to group 1 (tweens with the window as id)
//   hud->ShowGroup(0);         // switch at once
//
// A cross-fade started before the previous one ended stops the earlier fades where they are; their
// deactivations do not run.
#pragma once

#include "ui/windows/UIWindow.h"

#include <vector>

class UIWindowGroups : public UIWindow {
public:
    std::vector<CanvasGroup*> groups; // scene data: children of the window

    int CurrentGroupIndex() const { return currentGroupIndex; }
    void ShowGroup(int index, float time);
    void ShowGroup(int index);

    void OnDestroy() override;

protected:
    int currentGroupIndex = 0;
};
