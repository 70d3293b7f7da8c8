// SlowmoToggler: switches the game between normal and quarter speed (bound to a toggle).
//
//   toggler->Slowmo(true);    // time scale 0.25
//
// Cost: one store.
#pragma once

#include "platform/core/Component.h"

class SlowmoToggler : public Component {
public:
    void Slowmo(bool slowmo);
};
