/*
 * Turns large integers into short money text, maps numbers between ranges, places world points on
 * a canvas and fills text templates, with no state kept between calls. The money text counts the
 * decimal digits, cuts out the leading three and appends the suffix for the power of a thousand
 * that is left.
 */
#include "util/Utilities.h"

namespace {

// Zero has 0 digits here, which still lands in the caller's plain-number branch.
int GetNumberOfDigits(uint64_t value) {
    int digits = 0;
    for (; value != 0; value /= 10)
        ++digits;
    return digits;
}

// The caller passes at most 17 (20 digits less 3), and a uint64_t holds powers up to 10^19.
uint64_t PowerOfTen(int exponent) {
    uint64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Suffix of 10^exponent (a multiple of three from 3 on): K, M, B, T, then aa, ab, ..., az, ba, ...
std::string Suffix(int exponent) {
    static const char* const named[] = {"K", "M", "B", "T"};
    const int step = exponent / 3;
    if (step <= 4) return named[step - 1];
    // 10^15 gives step 5 and i = 0, "aa"; 10^18, the largest a uint64_t needs, gives "ab".
    const int i = step - 5;
    return {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
}

} // namespace

namespace Utilities {

std::string GetTranslatedValueWithAbreviation(uint64_t value) {
    const int n = GetNumberOfDigits(value);
    if (n <= 3) return std::to_string(value);
    // 1234567 has 7 digits: exponent 6, one whole digit, lead "123", so "1.23M". 123456 has 6:
    // exponent 3 and three whole digits, so "123K".
    const int exponent = n % 3 != 0 ? n - n % 3 : n - 3;
    const int wholeDigits = n - exponent; // 1, 2 or 3 before the decimal point
    // The three leading digits, cut from the exact integer: nothing is ever rounded up.
    const std::string lead = std::to_string(value / PowerOfTen(n - 3));
    std::string text = lead.substr(0, static_cast<size_t>(wholeDigits));
    std::string fraction = lead.substr(static_cast<size_t>(wholeDigits));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text + Suffix(exponent);
}

float Normalize(float currentValue, float min, float max, bool inverse, bool clamp) {
    float value = currentValue;
    if (clamp) {
        if (value > max)
            value = max;
        else if (value < min)
            value = min;
    }
    const float r = max != min ? (value - min) / (max - min) : 0.f;
    return inverse ? 1.f - r : r;
}

float Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
            float rangeOutputMax, bool clamp) {
    const float inSpan = rangeInputMax - rangeInputMin;
    float r = inSpan != 0.f
                  ? (inputValue - rangeInputMin) / inSpan * (rangeOutputMax - rangeOutputMin) + rangeOutputMin
                  : rangeOutputMin;
    if (clamp) {
        if (r < rangeOutputMin)
            r = rangeOutputMin;
        else if (r > rangeOutputMax)
            r = rangeOutputMax;
    }
    return r;
}

glm::vec2 WorldToCanvasPosition(const glm::vec2& canvasSize, const glm::vec2& canvasPivot,
                                const CameraView& camera, const glm::vec3& position) {
    const glm::vec3 v = CameraMath::WorldToViewportPoint(camera, position);
    // Subtracting the pivot's share moves the origin there: with a pivot of 0.5, a viewport x of
    // 0.5 gives 0.
    return {v.x * canvasSize.x - canvasSize.x * canvasPivot.x,
            v.y * canvasSize.y - canvasSize.y * canvasPivot.y};
}

std::string Format(std::string_view format, std::string_view arg0) {
    std::string out;
    out.reserve(format.size() + arg0.size());
    for (size_t i = 0; i < format.size();) {
        // Only the template is scanned, so a "{0}" inside arg0 is copied as it stands.
        if (format.compare(i, 3, "{0}") == 0) {
            out += arg0;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

} // namespace Utilities
