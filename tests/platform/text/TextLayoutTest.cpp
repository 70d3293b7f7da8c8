#include "TextTestUtil.h"

#include "platform/text/Utf8.h"

#include "platform/core/Log.h"

#include <limits>
#include <string>

namespace {

TextStyle Style(float size = 40) {
    TextStyle style;
    style.size = size;
    return style;
}

} // namespace

// The level captions mix Latin and CJK: the CJK characters must come from the fallback face, with ink.
TEST(TextLayout, LevelCaptionsDrawEveryGlyphWithInk) {
    TextEngine& engine = SystemFonts();
    ASSERT_TRUE(engine.HasFonts()) << "install fonts-dejavu-core and fonts-wqy-microhei (scripts/setup)";

    struct Case {
        const char* text;
        size_t glyphs; // characters with ink (the space has none)
    };
    for (const Case& c : {Case{"等级 {0}", 5}, Case{"最大等级", 4}, Case{"等级 12", 4}}) {
        SCOPED_TRACE(c.text);
        const TextLayout layout = LayOut(engine, c.text, Style());
        EXPECT_EQ(layout.MissingGlyphs(), 0);
        ASSERT_EQ(layout.Quads().size(), c.glyphs);
        for (const GlyphQuad& quad : layout.Quads()) {
            EXPECT_GT(InkTexels(engine, quad), 20);
            EXPECT_GT(quad.max.x, quad.min.x);
            EXPECT_GT(quad.max.y, quad.min.y);
        }
    }
    const TextEngine::Glyph deng = engine.Resolve(U'等', false);
    ASSERT_FALSE(deng.Missing());
    EXPECT_NE(engine.Resolve(U'A', false).face, deng.face) << "Latin and CJK come from different faces";
}

TEST(TextLayout, LatinWidthGrowsWithLength) {
    TextEngine& engine = SystemFonts();
    float previous = 0;
    std::string text;
    for (char c : std::string("Gold 1.25K")) {
        text += c;
        const float width = LayOut(engine, text, Style()).Size().x;
        if (c == ' ')
            EXPECT_GE(width, previous) << text; // trailing space does not count
        else
            EXPECT_GT(width, previous) << text;
        previous = width;
    }
    // About half an em per character in a proportional face.
    EXPECT_GT(previous, 10 * 40 * 0.35f);
    EXPECT_LT(previous, 10 * 40 * 0.8f);
}

TEST(TextLayout, KerningTightensPairs) {
    TextEngine& engine = SystemFonts();
    const float a = LayOut(engine, "A", Style()).Size().x;
    const float v = LayOut(engine, "V", Style()).Size().x;
    EXPECT_LT(LayOut(engine, "AV", Style()).Size().x, a + v - 0.5f);
}

TEST(TextLayout, WrapsAtTheRectWidth) {
    TextEngine& engine = SystemFonts();
    TextStyle style = Style();
    style.wrap = true;
    const float lineAdvance = engine.LineMetrics(false).LineHeight() * style.size;
    const float oneLine = LayOut(engine, "Upgrade", style).Size().y;
    const float bake = LayOut(engine, "bake", style).Size().x;

    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"Tap to bake", 100 * style.size, 1},
        {"Tap to bake", 4 * style.size, 2},         // "Tap to" | "bake"
        {"Tap to bake", bake + 1, 3},               // one word per line
        {"Unbreakable", 3 * style.size, 3},         // a word wider than the rect is split where it must be
        {"最大等级最大等级", 4.5f * style.size, 2}, // CJK breaks between any two characters
        {"等级，最大", 2.5f * style.size, 3}, // "等" | "级，" | "最大": the comma never starts a line
        {"Line\nnext", 100 * style.size, 2},
        {"ends with newline\n", 100 * style.size, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout = LayOut(engine, c.text, style, {c.width, 500});
        EXPECT_EQ(layout.LineCount(), c.lines);
        EXPECT_NEAR(layout.Size().y, oneLine + (c.lines - 1) * lineAdvance, 0.01f);
        EXPECT_LE(layout.Size().x, c.width);
        EXPECT_EQ(layout.MissingGlyphs(), 0);
    }

    // Wrapping moves glyphs, it never drops one; the second line sits below the first.
    const TextLayout wide = LayOut(engine, "Tap to bake", style, {100 * style.size, 500});
    const TextLayout narrow = LayOut(engine, "Tap to bake", style, {4 * style.size, 500});
    EXPECT_EQ(narrow.Quads().size(), wide.Quads().size());
    EXPECT_LT(narrow.Quads().back().max.y, narrow.Quads().front().min.y);

    // Without wrap a narrow rect keeps one line that overflows it.
    style.wrap = false;
    EXPECT_EQ(LayOut(engine, "Tap to bake", style, {bake, 500}).LineCount(), 1);
}

TEST(TextLayout, AlignsTheBlockInTheRect) {
    TextEngine& engine = SystemFonts();
    const glm::vec2 rect{600, 300};
    struct Case {
        HAlign h;
        VAlign v;
        float x; // expected left, centre or right of the bounds (by h)
        float y; // expected top, middle or bottom of the bounds (by v)
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 0, 300},        {HAlign::Center, VAlign::Top, 300, 300},
        {HAlign::Right, VAlign::Top, 600, 300},     {HAlign::Left, VAlign::Middle, 0, 150},
        {HAlign::Center, VAlign::Middle, 300, 150}, {HAlign::Right, VAlign::Middle, 600, 150},
        {HAlign::Left, VAlign::Bottom, 0, 0},       {HAlign::Center, VAlign::Bottom, 300, 0},
        {HAlign::Right, VAlign::Bottom, 600, 0},
    };
    for (const char* text : {"+1.25K", "Claim x2\nx3", "最大等级"})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << text << " h=" << int(c.h) << " v=" << int(c.v));
            TextStyle style = Style(48);
            style.hAlign = c.h;
            style.vAlign = c.v;
            const TextLayout layout = LayOut(engine, text, style, rect);
            const glm::vec2 lo = layout.BoundsMin(), hi = layout.BoundsMax();
            const float x = c.h == HAlign::Left ? lo.x : c.h == HAlign::Center ? (lo.x + hi.x) / 2 : hi.x;
            const float y = c.v == VAlign::Top ? hi.y : c.v == VAlign::Middle ? (lo.y + hi.y) / 2 : lo.y;
            EXPECT_NEAR(x, c.x, 0.01f);
            EXPECT_NEAR(y, c.y, 0.01f);
            EXPECT_GT(hi.x - lo.x, 48);
            // Glyph quads stay inside the bounds, give or take the field's padding and ink overhang.
            const float pad = 6 * 48 / engine.SdfSize() + 0.1f * 48;
            for (const GlyphQuad& q : layout.Quads()) {
                EXPECT_GE(q.min.x, lo.x - pad);
                EXPECT_LE(q.max.x, hi.x + pad);
                EXPECT_GE(q.min.y, lo.y - pad);
                EXPECT_LE(q.max.y, hi.y + pad);
            }
        }
}

// Each line is aligned on its own: a short line above a long one sits where it would alone.
TEST(TextLayout, AlignsEachLine) {
    TextEngine& engine = SystemFonts();
    for (HAlign h : {HAlign::Center, HAlign::Right}) {
        TextStyle style = Style();
        style.hAlign = h;
        const TextLayout alone = LayOut(engine, "ab", style);
        const TextLayout both = LayOut(engine, "ab\nabcdef", style);
        ASSERT_EQ(both.Quads().size(), 8u);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(both.Quads()[i].min.x, alone.Quads()[i].min.x, 0.01f);
        EXPECT_GT(both.Size().x, alone.Size().x);
    }
}

TEST(TextLayout, LineSpacingScalesTheLineAdvance) {
    TextEngine& engine = SystemFonts();
    TextStyle style = Style();
    const float single = LayOut(engine, "a\nb", style).Size().y - LayOut(engine, "a", style).Size().y;
    style.lineSpacing = 1.5f;
    const float spaced = LayOut(engine, "a\nb", style).Size().y - LayOut(engine, "a", style).Size().y;
    EXPECT_NEAR(spaced, single * 1.5f, 0.01f);
    EXPECT_NEAR(single, engine.LineMetrics(false).LineHeight() * style.size, 0.01f);
}

TEST(TextLayout, ACharacterNoFontHasIsABox) {
    TextEngine& engine = SystemFonts();
    const TextLayout layout = LayOut(engine, "a\U0010FFFDb", Style());
    EXPECT_EQ(layout.MissingGlyphs(), 1);
    ASSERT_EQ(layout.Quads().size(), 3u);
    EXPECT_GT(InkTexels(engine, layout.Quads()[1]), 20);
    EXPECT_EQ(LayOut(engine, "ab", Style()).MissingGlyphs(), 0);
}

TEST(TextLayout, LaysOutAgainOnlyWhenTheLayoutChanges) {
    TextEngine engine; // its own atlas, cleared below
    TextLayout layout;
    TextStyle style = Style();
    const glm::vec2 rect{400, 100};
    EXPECT_TRUE(layout.Update(engine, "1.25K", style, rect));
    EXPECT_FALSE(layout.Update(engine, std::string("1.25K"), style, rect));
    style.color = {1, 0, 0, 0.5f}; // tint and fade tweens
    EXPECT_FALSE(layout.Update(engine, "1.25K", style, rect));
    EXPECT_TRUE(layout.Update(engine, "1.26K", style, rect));
    EXPECT_TRUE(layout.Update(engine, "1.26K", style, {401, 100}));
    style.hAlign = HAlign::Center;
    EXPECT_TRUE(layout.Update(engine, "1.26K", style, {401, 100}));

    // A cleared atlas invalidates the UVs: the same inputs lay out again and draw with ink.
    engine.Atlas().Clear();
    EXPECT_TRUE(layout.Update(engine, "1.26K", style, {401, 100}));
    for (const GlyphQuad& quad : layout.Quads())
        EXPECT_GT(InkTexels(engine, quad), 10);
}

TEST(TextLayout, BadInputDrawsNothingAndKeepsGoing) {
    TextEngine& engine = SystemFonts();
    Log::SetQuiet(true);
    TextStyle style = Style(-3);
    EXPECT_TRUE(LayOut(engine, "abc", style).Quads().empty());
    style.size = std::numeric_limits<float>::quiet_NaN();
    TextLayout layout;
    const int64_t warnings = Log::Count(LogLevel::Warning);
    EXPECT_TRUE(layout.Update(engine, "abc", style, {100, 100}));
    EXPECT_TRUE(layout.Quads().empty());
    EXPECT_FALSE(layout.Update(engine, "abc", style, {100, 100})) << "bad input is not laid out every frame";
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    style = Style();
    style.wrap = true;
    // A rect of no width puts each glyph on a line of its own.
    EXPECT_EQ(LayOut(engine, "abc", style, {-5, 0}).LineCount(), 3);
    layout.Update(engine, "abc", style, {-5, 0});
    EXPECT_FALSE(layout.Update(engine, "abc", style, {-5, 0})) << "a clamped rect still matches its input";
    // Broken UTF-8 reads as replacement characters, which the Latin face draws.
    const TextLayout broken = LayOut(engine, "a\xC3\x28\xF0\x9F", Style());
    EXPECT_EQ(broken.Quads().size(), 5u);
    EXPECT_EQ(LayOut(engine, "", Style()).LineCount(), 0);
}

TEST(Utf8, DecodesAndRejectsBrokenSequences) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE7\xAD\x89\xE7\xBA\xA7", U"等级"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xE7\xAD", U"\uFFFD\uFFFD"},           // cut short
        {"\x80z", U"\uFFFDz"},                   // stray continuation byte
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        for (size_t i = 0; i < c.bytes.size();)
            decoded += NextCodepoint(c.bytes, i);
        EXPECT_EQ(decoded, c.expected) << c.bytes;
    }
}
