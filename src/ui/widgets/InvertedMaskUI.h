// InvertedMaskUI: an image drawn everywhere except where the enclosing mask is — put it under a Mask
// and the mask's shape cuts a hole into it (the tutorial cover). Touches go through the hole too.
#pragma once

#include "platform/ui/Image.h"

class InvertedMaskUI : public Image {
public:
    UiMaterial GetModifiedMaterial(const UiMaterial& base) const override {
        UiMaterial m = base;
        m.stencilComp = CompareFunction::NotEqual;
        return m;
    }
};
