// Mask: clips its children to the shape of the graphic on the same object (its rect when there is
// none), through the stencil buffer; also clips pointer hits to its rect. showMaskGraphic false
// writes the stencil without drawing the shape.
//
//   hole->AddComponent<Image>()->sprite = Sprite::Circle();
//   hole->AddComponent<Mask>()->showMaskGraphic = false;
//
// A child whose material tests NotEqual (an inverted-mask image) is drawn, and hit, only outside the
// mask. Masks nest up to 255 deep. Cost: two extra draws (push and pop) per mask.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class RectTransform;

class Mask : public Component {
public:
    bool showMaskGraphic = true;

    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};
