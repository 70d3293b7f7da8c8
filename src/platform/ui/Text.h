// Text: a string set into its rect by the text engine (font stack, glyph atlas, line breaking).
//
//   Text* label = go->AddComponent<Text>();
//   label->SetText("最大等级");
//   label->fontSize = 64;  label->alignment = TextAnchor::MiddleCenter;
//   for (const TextGlyph& g : label->Glyphs(rect)) ...   // the draw list does this
//
// Glyph quads are in the rect's local space (around the pivot, canvas units) with atlas UVs; they are
// laid out again only when the string, the style (not the colour) or the rect size changed. Lines
// break at '\n' and, with wrap, at the rect's width; text may overflow the rect. There is no best fit.
// Cost: unchanged texts are one string compare per call; a change is one pass over the characters.
#pragma once

#include "platform/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

struct UiRect;

// Rows top, middle, bottom; columns left, centre, right (the text engine's HAlign / VAlign order).
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextGlyph {
    glm::vec2 min, max;     // corners in the rect's local space
    glm::vec2 uvMin, uvMax; // atlas UVs; uvMin belongs to the top-left corner (min.x, max.y)
    int page = 0;           // atlas page
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36; // em size in canvas units (world units for world-space texts)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1;
    // A drop shadow under the glyphs (off while its alpha is 0), offset in ems: it keeps light text
    // readable on light ground.
    glm::vec4 shadowColor{0, 0, 0, 0};
    glm::vec2 shadowOffset{0.06f, -0.06f};

    Text();
    ~Text() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string s) { text = std::move(s); }

    // Glyph quads for the given local rect (the own rect when omitted).
    const std::vector<TextGlyph>& Glyphs(const UiRect& rect);
    const std::vector<TextGlyph>& Glyphs();
    // Size of the laid-out text (the box from the first line's ascent to the last line's descent).
    glm::vec2 PreferredSize();

private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};
