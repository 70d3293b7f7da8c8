// PlayerController: turns this frame's press or release on the scene into the level controller's
// probes. Runs right after InputController, so the pointer flags describe the current frame.
#pragma once

#include "platform/core/Component.h"

class PlayerController : public Component {
public:
    static inline PlayerController* Inctance = nullptr; // the name is spelled so

    bool IsEnabled = true;
    bool IsFree = true; // false while a Moveable is held

    PlayerController() { executionOrder = -900; }
    void Enable() { IsEnabled = true; }
    void Disable() { IsEnabled = false; }

    void OnCreate() override { Inctance = this; }
    void OnDestroy() override {
        if (Inctance == this) Inctance = nullptr;
    }
    void Update() override;
};
