// TextLayout: one text set into a rect as glyph quads; it lays out again only when its inputs change.
//
//   TextLayout layout;                                                // keep one per text element
//   layout.Update(TextEngine::Shared(), "最大等级", style, {600, 160});  // every frame is fine
//   for (const GlyphQuad& q : layout.Quads()) DrawQuad(q, style.color);
//
// Coordinates: the rect's bottom-left corner is (0, 0), x right, y up, in the units of style.size.
// Lines break at '\n'; with style.wrap also at the rect's width (between words; anywhere between CJK
// characters; inside a word only when the word alone is too wide). Text may overflow the rect.
// Cost: unchanged inputs are one string compare and no allocation; a change is one pass over the
// characters (kerning, fallback lookup) plus a one-time raster of glyphs never drawn before. Buffers are
// kept, so a changing number reuses them.
#pragma once

#include "platform/text/TextEngine.h"
#include "platform/text/TextStyle.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

struct GlyphQuad {
    glm::vec2 min, max;     // corners in the rect
    glm::vec2 uvMin, uvMax; // atlas UVs; uvMin belongs to the top-left corner (min.x, max.y)
    int page = 0;           // atlas page
};

class TextLayout {
public:
    // Lays the text out if anything but the colour changed (or the engine's atlas was cleared).
    // Returns true when it did.
    bool Update(TextEngine& engine, std::string_view text, const TextStyle& style, glm::vec2 rectSize);

    const std::vector<GlyphQuad>& Quads() const { return quads; }
    // The laid-out box: from the leftmost line start to the rightmost line end, from the first line's
    // ascent to the last line's descent. A point at the alignment anchor for an empty text.
    glm::vec2 BoundsMin() const { return boundsMin; }
    glm::vec2 BoundsMax() const { return boundsMax; }
    glm::vec2 Size() const { return boundsMax - boundsMin; }
    int LineCount() const { return static_cast<int>(lines.size()); }
    // Characters no font has, drawn as boxes.
    int MissingGlyphs() const { return missing; }

private:
    enum class Kind : uint8_t { Glyph, Space, Newline };
    struct Item {
        char32_t codepoint = 0;
        Kind kind = Kind::Glyph;
        bool breakBefore = false;
        TextEngine::Glyph glyph;
        const AtlasGlyph* atlas = nullptr;
        float advance = 0, kern = 0; // kern: adjustment against the previous item
    };
    struct Line {
        int begin = 0, end = 0; // items
        float width = 0;        // to the end of the last non-space item
    };

    void Shape(TextEngine& engine);
    void BreakLines();
    void Place(TextEngine& engine);

    // The inputs as given, to compare against next time.
    std::string text;
    TextStyle given;
    glm::vec2 givenRect{0, 0};
    uint64_t stamp = 0;
    bool laidOut = false;
    // The same made safe to lay out with.
    TextStyle style;
    glm::vec2 rect{0, 0};

    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<GlyphQuad> quads;
    glm::vec2 boundsMin{0, 0}, boundsMax{0, 0};
    int missing = 0;
};
