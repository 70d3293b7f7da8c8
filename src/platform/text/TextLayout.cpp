/*
 * Lays out a text in a rectangle and produces textured quads, with y pointing up from the
 * rectangle's bottom. Update does nothing if its input and the engine's stamp are unchanged;
 * otherwise it cleans the values and runs three steps in a fixed order. Shape makes items from
 * characters, BreakLines groups them into ranges, and Place positions those ranges. Items hold
 * pointers into the engine's atlas, so a cleared atlas has to lead to a new layout, which the
 * stamp ensures.
 */
#include "platform/text/TextLayout.h"

#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may break between any two.
bool IsCjk(char32_t c) {
    // The ideographic space U+3000 lies in the first range, but Shape tests IsSpace first and
    // treats it as a space.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks never start a line, opening marks never end one.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t closing[] = {U'，', U'。', U'、', U'：', U'；', U'！', U'？', U'）', U'」',
                                           U'』', U'】', U'〉', U'》', U'”',  U'’',  U'…',  U'・', U'ー',
                                           U'.',  U',',  U'!',  U'?',  U':',  U';',  U')',  U']',  U'%'};
    return std::find(std::begin(closing), std::end(closing), c) != std::end(closing);
}

bool NoBreakAfter(char32_t c) {
    static constexpr char32_t opening[] = {U'（', U'「', U'『', U'【', U'〈', U'《', U'“', U'‘', U'(', U'['};
    return std::find(std::begin(opening), std::end(opening), c) != std::end(opening);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Carriage returns are dropped here, so a CR LF pair gives one line break.
bool IsIgnored(char32_t c) {
    return (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F;
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

} // namespace

bool TextLayout::Update(TextEngine& engine, std::string_view newText, const TextStyle& newStyle,
                        glm::vec2 rectSize) {
    // Two NaNs count as equal, or a NaN size would force a new layout on every call. The
    // comparison uses the values as given, not the cleaned ones.
    const auto same = [](float a, float b) { return a == b || (a != a && b != b); };
    if (laidOut && stamp == engine.Stamp() && same(givenRect.x, rectSize.x) &&
        same(givenRect.y, rectSize.y) && SameLayout(given, newStyle) && text == newText)
        return false;
    text.assign(newText);
    given = style = newStyle;
    givenRect = rect = rectSize;
    stamp = engine.Stamp();
    laidOut = true;

    // Written as a negation so that NaN is caught as well. Size 0 makes Shape stop without items,
    // and so no lines or quads follow.
    if (!(std::isfinite(style.size) && style.size > 0)) {
        Log::Warning("Text size ", style.size, " is not a positive number; the text is not drawn");
        style.size = 0;
    }
    // Finite has to come first: std::max(0.0f, NaN) gives 0, which would put all lines on one
    // baseline instead of using spacing 1.
    style.lineSpacing = std::max(0.0f, Finite(style.lineSpacing, 1));
    rect.x = std::max(0.0f, Finite(rect.x, 0));
    rect.y = std::max(0.0f, Finite(rect.y, 0));

    Shape(engine);
    BreakLines();
    Place(engine);
    return true;
}

// Characters to items: fallback lookup, advances and kerning in pixels, and where a line may break.
void TextLayout::Shape(TextEngine& engine) {
    items.clear();
    missing = 0;
    if (style.size <= 0) return;
    const float size = style.size;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (IsIgnored(c)) continue;
        Item item;
        item.codepoint = c;
        if (c == U'\n') {
            item.kind = Kind::Newline;
            items.push_back(item);
            continue;
        }
        item.kind = IsSpace(c) ? Kind::Space : Kind::Glyph;
        // A tab borrows the space glyph and is four spaces wide wherever it stands; there are no
        // tab stops.
        item.glyph = engine.Resolve(c == U'\t' ? U' ' : c, style.bold);
        if (item.kind == Kind::Space) {
            // A missing space gets a plain width instead of a box, and does not count as missing.
            const float em = item.glyph.Missing() ? (c == 0x3000 ? 1.0f : 0.33f) : engine.Advance(item.glyph);
            item.advance = em * size * (c == U'\t' ? 4 : 1);
        } else {
            item.atlas = &engine.Raster(item.glyph);
            item.advance = engine.Advance(item.glyph) * size;
            if (item.glyph.Missing()) ++missing;
        }
        if (!items.empty()) {
            const Item& prev = items.back();
            // Kerning is stored with the right-hand item, so it can be left out when that item
            // starts a line.
            if (prev.kind != Kind::Newline) item.kern = engine.Kern(prev.glyph, item.glyph) * size;
            // Only the end of a run of spaces is a break opportunity, which keeps the whole run on
            // the line before. The closing and opening marks are not consulted here.
            if (prev.kind == Kind::Space)
                item.breakBefore = item.kind != Kind::Space;
            else if (prev.kind == Kind::Glyph && item.kind == Kind::Glyph)
                item.breakBefore =
                    (IsCjk(prev.codepoint) || IsCjk(c)) && !NoBreakBefore(c) && !NoBreakAfter(prev.codepoint);
        }
        items.push_back(item);
    }
}

// Greedy breaking: a line takes items until the next would cross the width, then ends at the last break
// opportunity (or before that item when the line has none). Spaces at a break hang past the line end.
void TextLayout::BreakLines() {
    lines.clear();
    if (items.empty()) return;
    // The small tolerance, 0.036 at size 36, keeps rounding from wrapping a line that exactly
    // fills the width.
    const float maxWidth = style.wrap ? rect.x + style.size * 1e-3f : std::numeric_limits<float>::infinity();
    const int count = static_cast<int>(items.size());
    int begin = 0;
    // Equality is allowed so that a final newline yields an empty last line: "a\n" gives the
    // ranges {0,1} and {2,2}.
    while (begin <= count) {
        float pen = 0, width = 0;
        int breakAt = -1;
        float widthAtBreak = 0;
        int j = begin;
        Line line{begin, count, 0};
        for (; j < count; ++j) {
            const Item& item = items[j];
            if (item.kind == Kind::Newline) break;
            // Noted before the width test, so the item that overflows can itself start the next
            // line. The width kept here leaves out trailing spaces.
            if (j > begin && item.breakBefore) breakAt = j, widthAtBreak = width;
            const float next = pen + (j > begin ? item.kern : 0) + item.advance;
            // The first item is taken however wide it is, or begin would never advance. Spaces
            // never cause a break.
            if (item.kind == Kind::Glyph && next > maxWidth && j > begin) break;
            pen = next;
            if (item.kind == Kind::Glyph) width = pen;
        }
        if (j == count || items[j].kind == Kind::Newline) {
            lines.push_back({begin, j, width});
            begin = j + 1; // past the newline; past the end stops
            continue;
        }
        // With items 10 wide and a width of 35, "ab cd" overflows at c: the line becomes {0, 3}
        // with width 20, and c starts the next. "abcd" has no opportunity and is cut before d,
        // with width 30.
        line.end = breakAt > begin ? breakAt : j;
        line.width = breakAt > begin ? widthAtBreak : width;
        lines.push_back(line);
        begin = line.end;
        while (begin < count && items[begin].kind == Kind::Space)
            ++begin;
    }
}

// Lines to quads: each line aligned in the rect, the block of lines aligned vertically.
void TextLayout::Place(TextEngine& engine) {
    quads.clear();
    const FontVMetrics& metrics = engine.LineMetrics(style.bold);
    const float size = style.size;
    const float ascent = metrics.ascent * size;
    const float lineAdvance = metrics.LineHeight() * size * style.lineSpacing;
    const int lineCount = LineCount();
    // Line spacing applies between baselines, not after the last line. At size 20 with ascent 0.8,
    // descent -0.2, no gap and spacing 1.5, three lines take 20 + 2 × 30 = 80.
    const float blockHeight =
        lineCount == 0 ? 0 : (metrics.ascent - metrics.descent) * size + (lineCount - 1) * lineAdvance;

    const float anchorX = style.hAlign == HAlign::Left     ? 0
                          : style.hAlign == HAlign::Center ? rect.x / 2
                                                           : rect.x;
    // The top edge of the block, measured upwards: in a rectangle 100 high, a block of 80 in the
    // middle spans 10 to 90. A block that is too tall sticks out equally at both ends.
    const float top = style.vAlign == VAlign::Top      ? rect.y
                      : style.vAlign == VAlign::Middle ? (rect.y + blockHeight) / 2
                                                       : blockHeight;
    boundsMin = {anchorX, top - blockHeight};
    boundsMax = {anchorX, top};

    const float rasterToText = size / engine.SdfSize();
    for (int l = 0; l < lineCount; ++l) {
        const Line& line = lines[l];
        const float x = style.hAlign == HAlign::Left     ? 0
                        : style.hAlign == HAlign::Center ? (rect.x - line.width) / 2
                                                         : rect.x - line.width;
        const float baseline = top - ascent - l * lineAdvance;
        boundsMin.x = std::min(boundsMin.x, x);
        boundsMax.x = std::max(boundsMax.x, x + line.width);

        float pen = 0;
        for (int i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            // Skipped for the first item, as in BreakLines, so that the pen agrees with the
            // measured line width.
            if (i > line.begin) pen += item.kern;
            if (item.atlas && item.atlas->width > 0) {
                const AtlasGlyph& g = *item.atlas;
                GlyphQuad quad;
                quad.min.x = x + pen + g.xoff * rasterToText;
                // The offset points down while text coordinates point up, hence the minus. The
                // quad covers the field's padding as well as the ink.
                quad.max.y = baseline - g.yoff * rasterToText;
                quad.max.x = quad.min.x + g.width * rasterToText;
                quad.min.y = quad.max.y - g.height * rasterToText;
                // v0 is the bitmap's top row, so uvMin.y belongs to quad.max.y and uvMax.y to
                // quad.min.y.
                quad.uvMin = {g.u0, g.v0};
                quad.uvMax = {g.u1, g.v1};
                quad.page = g.page;
                quads.push_back(quad);
            }
            pen += item.advance;
        }
    }
}
