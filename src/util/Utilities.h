// Utilities: the game's small stateless helpers — money text, linear mappings, world to canvas
// position, alpha of a graphic, in-place shuffle.
//
//   Utilities::GetTranslatedValueWithAbreviation(1'234'567);  // "1.23M"
//   Utilities::Normalize(5, 0, 10, false, true);               // 0.5
//   Utilities::Remap(0.035f, 0, 0.07f, 0.5f, 1, false);        // 0.75
//   Utilities::Shuffle(levels, [](int k) { return Random::Range(0, k); });
//
// Cost: the money text builds one short string with integer arithmetic; the rest are a few flops
// (Shuffle one draw per item).
#pragma once

#include "platform/camera/CameraMath.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Utilities {

// Three leading digits, cut (never rounded) and without trailing zeros, then "K", "M", "B", "T"; from
// 10^15 on the suffixes go on "aa", "ab", ... "az", "ba", ... Below 1000 the plain number.
std::string GetTranslatedValueWithAbreviation(uint64_t value);

// (value - min) / (max - min), 1 minus that when inverse; clamp limits value to [min, max] first.
// An empty range (min == max) gives 0 (1 when inverse).
float Normalize(float currentValue, float min, float max, bool inverse, bool clamp);

// Maps [inMin, inMax] linearly onto [outMin, outMax]; clamp keeps the result within them. The output
// range may run downwards when not clamped. An empty input range gives outMin.
float Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
            float rangeOutputMax, bool clamp);

// The world position as a point relative to the canvas's pivot, in canvas units: where an element
// anchored at the pivot goes to sit over it.
glm::vec2 WorldToCanvasPosition(const glm::vec2& canvasSize, const glm::vec2& canvasPivot,
                                const CameraView& camera, const glm::vec3& position);

// The text with every "{0}" replaced by `arg0` ("Claim x{0}" -> "Claim x3").
std::string Format(std::string_view format, std::string_view arg0);

// Keeps the colour and replaces its alpha.
inline void ChangeAlpha(glm::vec4& color, float targetAlpha) {
    color.a = targetAlpha;
}
template <class Graphic>
requires requires(Graphic& g, glm::vec4 c) {
    { g.Color() } -> std::convertible_to<glm::vec4>;
    g.SetColor(c);
}
void ChangeAlpha(Graphic& image, float targetAlpha) {
    glm::vec4 color = image.Color();
    color.a = targetAlpha;
    image.SetColor(color);
}

// Fisher-Yates in place. randomBelow(k) returns an integer in [0, k); pass the engine's generator so
// runs stay reproducible. Lists of 0 or 1 items draw nothing.
template <class List, class Draw> void Shuffle(List& list, Draw&& randomBelow) {
    auto items = std::begin(list);
    int k = static_cast<int>(std::size(list));
    while (k > 1) {
        const int j = std::clamp(static_cast<int>(randomBelow(k)), 0, k - 1);
        --k;
        using std::swap;
        swap(items[j], items[k]);
    }
}

} // namespace Utilities
