// LookAtCamera: keeps its object's forward pointed at the main camera, world up kept up.
// Cost: one look rotation per frame.
#pragma once

#include "platform/core/Component.h"

class LookAtCamera : public Component {
public:
    void Update() override;
};
