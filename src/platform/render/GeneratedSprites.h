// GeneratedSprites: the UI's shapes and icons, drawn in code into one atlas (so UI images batch).
//
//   auto panel = GeneratedSprites::Get("RoundedRect");   // sliced: border = corner radius
//   auto coin  = GeneratedSprites::Get("Coin");          // coloured icons keep their colours
//
// Shapes (white, tint them): "White", "Circle", "SoftCircle", "Ring", "RoundedRect",
// "RoundedRectSmall", "Star", "Diamond", "Triangle", "Heart", "Check", "Cross", "Plus", "ArrowUp",
// "Gear", "Lock", "Hand". Coloured: "Coin", "Gem".
// Pixels are premultiplied by alpha. Cost: the atlas (512 × 1024) is drawn on first use (~10 ms);
// Get is a map lookup.
#pragma once

#include "platform/render/AtlasSprite.h"

#include <memory>
#include <string_view>
#include <vector>

namespace GeneratedSprites {

// Null (and one warning) for an unknown name. Names are matched ignoring case ("coin" is "Coin").
std::shared_ptr<const AtlasSprite> Get(std::string_view name);
std::shared_ptr<const AtlasSprite> White();
const std::shared_ptr<const Bitmap>& Atlas();
std::vector<std::string_view> Names();

} // namespace GeneratedSprites
