// Image: a sprite (or a flat colour) stretched over its rect, drawn simple, nine-sliced or filled.
//
//   Image* bar = go->AddComponent<Image>();
//   bar->sprite = Sprite::RoundedRect(24);
//   bar->type = ImageType::Filled;  bar->fillMethod = FillMethod::Horizontal;  bar->fillAmount = 0.3f;
//
// Fill origins as usual: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0..3 =
// bottom-left, top-left, top-right, bottom-right; Radial180 0..3 = bottom, left, top, right;
// Radial360 0..3 = bottom, right, top, left. preserveAspect fits the sprite's native aspect (a circle
// is square) inside the rect, keeping the pivot's share of the spare room. Cost: plain data.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(Kind::Image) {}

    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1; // clamped to [0, 1] when drawn
    bool fillClockwise = true;
    bool preserveAspect = false;
};
