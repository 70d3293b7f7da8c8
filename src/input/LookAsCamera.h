// LookAsCamera: keeps its object looking the way the main camera looks (same forward, world up),
// so flat labels read square-on wherever they stand on screen.
// Cost: one look rotation per frame.
#pragma once

#include "platform/core/Component.h"

class LookAsCamera : public Component {
public:
    void Update() override;
};
