/*
 * Checks the money text, range mapping, canvas projection, alpha change and shuffle helpers. Most
 * expectations are literal values worked out by hand and held in tables, one row per case. The
 * money text is also compared with a second, double-based formatter over seeded random values. The
 * shuffle gets its random draws from a scripted functor, so both the resulting order and the
 * bounds it asked for can be checked.
 */
#include "util/Utilities.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct MoneyCase {
    uint64_t value;
    const char* text;
};

TEST(Utilities, MoneyTextTable) {
    const MoneyCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1'000, "1K"},
        {1'005, "1K"},
        {1'050, "1.05K"},
        {1'150, "1.15K"},
        {1'234, "1.23K"},
        {1'500, "1.5K"},
        {1'999, "1.99K"},
        {10'000, "10K"},
        {12'345, "12.3K"},
        {99'999, "99.9K"},
        {100'000, "100K"},
        {123'456, "123K"},
        {999'999, "999K"},
        {1'000'000, "1M"},
        {1'234'567, "1.23M"},
        {25'000'000, "25M"},
        {1'000'000'000, "1B"},
        {2'500'000'000, "2.5B"},
        {1'000'000'000'000, "1T"},
        {999'999'999'999'999, "999T"},
        // Past the named suffixes the letters go on in pairs, cut the same way.
        {1'000'000'000'000'000, "1aa"},
        {1'150'000'000'000'000, "1.15aa"},
        {9'999'999'999'999'999, "9.99aa"},
        {99'999'999'999'999'999, "99.9aa"},
        {999'999'999'999'999'999, "999aa"},
        {1'000'000'000'000'000'000, "1ab"},
        {std::numeric_limits<uint64_t>::max(), "18.4ab"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(c.value), c.text) << c.value;
}

// The money text as first designed: divide in doubles, keep 15 significant digits, cut the decimals.
// Below 10^15 the exact integer route must agree with it everywhere.
std::string MoneyTextThroughDoubles(uint64_t value) {
    // Counts decimal digits; zero gives n = 0 and so leaves with the short values below.
    int n = 0;
    for (uint64_t v = value; v != 0; v /= 10)
        ++n;
    if (n <= 3) return std::to_string(value);
    // Largest multiple of three that leaves one to three integer digits: n = 4, 5 and 6 all give
    // 3, n = 7 gives 6.
    const int e = n % 3 != 0 ? n - n % 3 : n - 3;
    const double q = static_cast<double>(value) / std::pow(10.0, e);
    char decimal[64];
    // Printing 15 significant digits hides the binary error of the quotient, so 1150 / 1000 reads
    // 1.15 and not 1.1499..., which the cut below would turn into 1.14. It also holds all digits
    // of a 15-digit value, so 999.999999999999 is not rounded up to 1000.
    std::snprintf(decimal, sizeof decimal, "%.15g", q);
    std::string s = decimal;
    const size_t point = s.find('.');
    const int integerDigits = static_cast<int>(point == std::string::npos ? s.size() : point);
    const int precision = integerDigits == 1 ? 2 : integerDigits == 2 ? 1 : 0;
    if (point != std::string::npos) {
        // Cuts without rounding, to three digits in all: 12.345 becomes 12.3. The min covers
        // decimals already shorter than that, such as 1.5.
        s = s.substr(0, precision == 0 ? point : std::min(s.size(), point + 1 + size_t(precision)));
        // 1005 arrives here as 1.00 and ends as 1. Once the point is gone the loop stops, so the
        // zero of a whole 10 survives.
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.'))
            s.pop_back();
    }
    static const char* const suffix[] = {"K", "M", "B", "T"};
    // e = 3 picks K and e = 12 picks T, the last entry, so value must have at most 15 digits.
    return s + suffix[e / 3 - 1];
}

TEST(Utilities, MoneyTextMatchesDecimalCutBelowQuadrillion) {
    std::mt19937_64 rng(7);
    // Shorter values carry no suffix, and 15 digits is as far as the double route reaches.
    for (int digits = 4; digits <= 15; ++digits) {
        const uint64_t low = static_cast<uint64_t>(std::pow(10.0, digits - 1));
        std::uniform_int_distribution<uint64_t> pick(low, low * 10 - 1);
        for (int i = 0; i < 2000; ++i) {
            const uint64_t v = pick(rng);
            ASSERT_EQ(Utilities::GetTranslatedValueWithAbreviation(v), MoneyTextThroughDoubles(v)) << v;
        }
    }
}

TEST(Utilities, MoneySuffixesRunThroughTheAlphabet) {
    // 10^15 is "aa"; each further thousand steps one letter.
    EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(10'000'000'000'000'000), "10aa");
    EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(123'000'000'000'000'000), "123aa");
    EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(10'990'000'000'000'000'000u), "10.9ab");
}

// Without clamp the share may leave 0..1: -5 in [0, 10] is -0.5, and inverse makes it 1 - (-0.5) =
// 1.5. An empty range counts as share 0, hence 1 when inverted.
struct NormalizeCase {
    float value, min, max;
    bool inverse, clamp;
    float expected;
};

TEST(Utilities, NormalizeTable) {
    const NormalizeCase cases[] = {
        {5, 0, 10, false, true, 0.5f},  {15, 0, 10, false, true, 1.f},  {15, 0, 10, true, true, 0.f},
        {-5, 0, 10, false, true, 0.f},  {-5, 0, 10, true, true, 1.f},   {15, 0, 10, false, false, 1.5f},
        {-5, 0, 10, true, false, 1.5f}, {3, 2, 6, false, false, 0.25f}, {3, 2, 6, true, false, 0.75f},
        {4, 4, 4, false, true, 0.f},    {4, 4, 4, true, false, 1.f},
    };
    for (const NormalizeCase& c : cases)
        EXPECT_FLOAT_EQ(Utilities::Normalize(c.value, c.min, c.max, c.inverse, c.clamp), c.expected)
            << c.value << " in [" << c.min << ", " << c.max << "] inverse " << c.inverse << " clamp "
            << c.clamp;
}

struct RemapCase {
    float value, inMin, inMax, outMin, outMax;
    bool clamp;
    float expected;
};

// First row: 0.035 is half of 0.07, so the result is 0.5 + 0.5 · 0.5 = 0.75. An empty input range
// yields outMin.
TEST(Utilities, RemapTable) {
    const RemapCase cases[] = {
        {0.035f, 0, 0.07f, 0.5f, 1, false, 0.75f}, {0.14f, 0, 0.07f, 0.5f, 1, false, 1.5f},
        {0.14f, 0, 0.07f, 0.5f, 1, true, 1.f},     {-0.07f, 0, 0.07f, 0.5f, 1, true, 0.5f},
        {0.25f, 0, 1, 2, -2, false, 1.f}, // descending output, the needle's case
        {1.f, 0, 1, 2, -2, false, -2.f},           {5, 3, 3, 10, 20, false, 10.f}, // empty input range
    };
    for (const RemapCase& c : cases)
        EXPECT_FLOAT_EQ(Utilities::Remap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected)
            << c.value;
}

TEST(Utilities, WorldToCanvasPositionIsRelativeToThePivot) {
    CameraView camera; // at the origin, looking along +Z
    // Half the canvas size with the same aspect, so an answer left in screen pixels would be off
    // by a factor of two.
    camera.pixelSize = {540, 960};
    const glm::vec2 canvas{1080, 1920};
    const glm::vec3 ahead{0, 0, 10};
    EXPECT_NEAR(glm::length(Utilities::WorldToCanvasPosition(canvas, {0.5f, 0.5f}, camera, ahead)), 0.f,
                1e-3f);
    const glm::vec2 fromCorner = Utilities::WorldToCanvasPosition(canvas, {0, 0}, camera, ahead);
    EXPECT_NEAR(fromCorner.x, 540.f, 1e-3f);
    EXPECT_NEAR(fromCorner.y, 960.f, 1e-3f);
    // The top edge of the view maps to the top of the canvas whatever the screen's pixel size.
    const float top = 10.f * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // At depth 10 the view's half height is 10 · tan(fov / 2); from a centred pivot that is half
    // the canvas, 960, with y pointing up.
    const glm::vec2 atTop = Utilities::WorldToCanvasPosition(canvas, {0.5f, 0.5f}, camera, {0, top, 10});
    EXPECT_NEAR(atTop.x, 0.f, 1e-3f);
    EXPECT_NEAR(atTop.y, 960.f, 1e-2f);
}

struct FakeGraphic {
    glm::vec4 color{0.2f, 0.4f, 0.6f, 1.f};
    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
};

TEST(Utilities, ChangeAlphaKeepsTheColour) {
    FakeGraphic g;
    Utilities::ChangeAlpha(g, 0.25f);
    EXPECT_EQ(g.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
}

// Records every bound asked for and answers from a script.
struct ScriptedDraw {
    std::vector<int> answers;
    // The functor is passed as a temporary, so the log lives in the test's own vector, which must
    // outlive the call.
    std::vector<int>* bounds;
    size_t next = 0;
    int operator()(int k) {
        bounds->push_back(k);
        // Answers repeat in a cycle, so {0} means zero every time; an empty script returns 0 and
        // avoids a modulo by zero.
        return answers.empty() ? 0 : answers[next++ % answers.size()];
    }
};

TEST(Utilities, ShuffleOfZeroOrOneItemDrawsNothing) {
    std::vector<int> bounds;
    std::vector<int> empty, one{42};
    Utilities::Shuffle(empty, ScriptedDraw{{}, &bounds});
    Utilities::Shuffle(one, ScriptedDraw{{}, &bounds});
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{42});
    // An empty log shows that no draw was made at all, not just that the order stayed the same.
    EXPECT_TRUE(bounds.empty());
}

TEST(Utilities, ShuffleSwapsTheDrawnItemWithTheLastUnplaced) {
    std::vector<int> bounds;
    std::vector<char> list{'a', 'b', 'c', 'd'};
    Utilities::Shuffle(list, ScriptedDraw{{0}, &bounds});
    // Drawing 0 each time: abcd becomes dbca, then cbda, then bcda.
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'd', 'a'}));
    // The bound is the number of items still unplaced; the last one left needs no draw.
    EXPECT_EQ(bounds, (std::vector<int>{4, 3, 2}));

    // Drawing the last index each time leaves the order as it was.
    std::vector<char> same{'a', 'b', 'c', 'd'};
    Utilities::Shuffle(same, ScriptedDraw{{3, 2, 1}, &bounds});
    EXPECT_EQ(same, (std::vector<char>{'a', 'b', 'c', 'd'}));
}

TEST(Utilities, ShuffleSurvivesADrawOutOfRange) {
    std::vector<int> bounds;
    std::vector<int> list{1, 2, 3};
    Utilities::Shuffle(list, ScriptedDraw{{-5, 99}, &bounds});
    // The order after such draws is left open; sorting checks only that no item was lost or
    // doubled.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

} // namespace
