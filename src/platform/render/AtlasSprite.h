// AtlasSprite: a region of a Bitmap with an optional 9-slice border (UI shapes, icons, sprite renderers).
//
//   std::shared_ptr<const AtlasSprite> s = GeneratedSprites::Get("RoundedRect");
//   s->uvRect;     // (u0, v0, u1, v1) in the atlas
//   s->border;     // left, bottom, right, top in sprite pixels: the corners that do not stretch
//
// Cost: plain data.
#pragma once

#include "platform/render/Bitmap.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

struct AtlasSprite {
    std::string name;
    std::shared_ptr<const Bitmap> image; // null: plain white
    glm::vec4 uvRect{0, 0, 1, 1};        // u0, v0, u1, v1
    glm::vec2 size{1, 1};                // pixels
    glm::vec4 border{0};                 // left, bottom, right, top, pixels
    float pixelsPerUnit = 100;           // world size of a sprite renderer: size / pixelsPerUnit
    float cornerRadius = 0;              // rounded rectangles: the corner's radius in pixels

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};
