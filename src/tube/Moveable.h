// Moveable: base of the pull-able things the player grabs with a press and lets go of on release
// (pins). The level controller finds one with a sphere cast and calls the two steps below.
//
//   class Pin : public Moveable { void StartMovement() override; void StopMovement() override; };
//
// Cost: nothing by itself.
#pragma once

#include "platform/core/Component.h"

class Moveable : public Component {
public:
    bool IsPulling = false;   // held and not yet pulled out
    bool IsPulledOut = false; // becomes true once

    // Overridable steps, in slot order; the base does nothing.
    virtual void StartMovement() {}
    virtual void StopMovement() {}
};
