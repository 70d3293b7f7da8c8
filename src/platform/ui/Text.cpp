/*
 * Turns a Text's fields into a layout style and caches the resulting glyph quads, shifted from the
 * layout's corner origin into the rect's pivot space.
 */
#include "platform/ui/Text.h"

#include "platform/text/TextLayout.h"
#include "platform/ui/RectTransform.h"

struct Text::Layout {
    TextLayout layout;
    std::vector<TextGlyph> glyphs;
    glm::vec2 origin{0};
    bool built = false;
};

namespace {
TextStyle StyleOf(const Text& t) {
    TextStyle s;
    s.size = t.fontSize;
    // Anchors count row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 is right and 5 / 3
    // = 1 is middle.
    const int a = static_cast<int>(t.alignment);
    s.hAlign = static_cast<HAlign>(a % 3);
    s.vAlign = static_cast<VAlign>(a / 3);
    s.wrap = t.wrap;
    s.lineSpacing = t.lineSpacing;
    s.bold = t.bold;
    s.color = t.color;
    return s;
}
} // namespace

Text::Text() : Graphic(Kind::Text), layout_(std::make_unique<Layout>()) {}
Text::~Text() = default;

const std::vector<TextGlyph>& Text::Glyphs(const UiRect& rect) {
    Layout& l = *layout_;
    const bool changed = l.layout.Update(TextEngine::Shared(), text, StyleOf(*this), rect.Size());
    // Update sees only the size, so a pivot change that moves rect.min is caught here.
    if (changed || !l.built || l.origin != rect.min) {
        // The layout's rect starts at its bottom-left corner; ours is around the pivot.
        l.glyphs.clear();
        for (const GlyphQuad& q : l.layout.Quads())
            l.glyphs.push_back({rect.min + q.min, rect.min + q.max, q.uvMin, q.uvMax, q.page});
        l.origin = rect.min;
        l.built = true;
    }
    return l.glyphs;
}

const std::vector<TextGlyph>& Text::Glyphs() {
    return Glyphs(rectTransform()->Rect());
}

glm::vec2 Text::PreferredSize() {
    // Brings the layout up to date before its size is read.
    Glyphs();
    return layout_->layout.Size();
}
