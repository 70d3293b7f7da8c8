// TextStyle: how a text is set — size, alignment in its rect, wrapping, line spacing, weight, colour.
//
//   TextStyle style;  style.size = 48;  style.hAlign = HAlign::Center;  style.wrap = true;
//
// Plain data. Colour does not affect layout: tinting or fading a text never lays it out again.
#pragma once

#include <glm/vec4.hpp>

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36; // em size in canvas pixels (world units for world-space texts)
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;     // break lines at the rect's width: between words, anywhere in CJK
    float lineSpacing = 1; // multiple of the font's own line height
    bool bold = false;
    glm::vec4 color{1, 1, 1, 1};
};

// True when two styles produce the same layout (everything but colour is equal; NaN equals NaN, so a bad
// size is reported once, not every frame).
inline bool SameLayout(const TextStyle& a, const TextStyle& b) {
    const auto same = [](float x, float y) { return x == y || (x != x && y != y); };
    return same(a.size, b.size) && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wrap == b.wrap &&
           same(a.lineSpacing, b.lineSpacing) && a.bold == b.bold;
}
