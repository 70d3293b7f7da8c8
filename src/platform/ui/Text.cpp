#include "platform/ui/Text.h"

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

// The text engine is not in this build yet: texts keep their data and lay out to no glyphs.
struct Text::Layout {
    std::vector<TextGlyph> glyphs;
};

Text::Text() : layout_(std::make_unique<Layout>()) {}
Text::~Text() = default;

const std::vector<TextGlyph>& Text::Glyphs(const UiRect&) {
    static bool warned = false;
    if (!warned && !text.empty()) {
        warned = true;
        Log::Warning("Text: no text engine in this build; texts are not drawn");
    }
    return layout_->glyphs;
}

const std::vector<TextGlyph>& Text::Glyphs() {
    return Glyphs(rectTransform()->Rect());
}

glm::vec2 Text::PreferredSize() {
    return {0, 0};
}
