// Animator: a small state machine of named states switched by named triggers, with a current state,
// a cross-fade and a playback speed. It holds no poses itself: pose components (PoseRig) read its
// state, previous state, blend and time each frame.
//
//   animator->SetTrigger("Walk");        // takes effect in the animator's next Update
//   animator->speed = 1.5f;              // plays faster
//   if (animator->CurrentState() == "Walk") ...
//
// A trigger names the state it leads to. A trigger of the state already playing is used up without
// restarting it. Triggers wait while a cross-fade runs and the last one set wins when it ends, so a
// new state always plays from a settled pose. Cost: a few string compares per set trigger.
#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>

class Animator : public Component {
public:
    float speed = 1;          // playback rate: state time advances by speed × frame time
    float crossFade = 0.15f;  // seconds of blending from the previous state into a new one
    std::string initialState; // the state before any trigger, entered before the first frame

    Animator() { executionOrder = 500; } // after the behaviours that set triggers in Update

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return !pending_.empty() && pending_ == name; }

    const std::string& CurrentState() const { return current_; }
    const std::string& PreviousState() const { return previous_; }
    float StateTime() const { return stateTime_; } // seconds of playback in the current state
    float Blend() const;                           // 0: previous state's pose … 1: current state's
    bool IsInTransition() const { return fade_ < crossFade; }
    int StateChanges() const { return changes_; }

    void OnStart() override; // enters initialState
    void Update() override;

private:
    std::string current_, previous_, pending_;
    float stateTime_ = 0;
    float fade_ = 1e9f; // seconds since the last switch
    int changes_ = 0;
};
