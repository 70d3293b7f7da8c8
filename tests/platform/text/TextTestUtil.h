// Shared helpers of the text tests: one engine with the system fonts, loaded once for the whole run.
#pragma once

#include "platform/text/TextEngine.h"
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

inline TextEngine& SystemFonts() {
    static TextEngine engine{DefaultFontConfig()};
    return engine;
}

// Texels at or above the outline value inside a quad's atlas rect: the glyph's ink.
inline int InkTexels(const TextEngine& engine, const GlyphQuad& quad) {
    const GlyphAtlas::Page& page = engine.Atlas().GetPage(quad.page);
    const int x0 = static_cast<int>(quad.uvMin.x * page.size + 0.5f);
    const int y0 = static_cast<int>(quad.uvMin.y * page.size + 0.5f);
    const int x1 = static_cast<int>(quad.uvMax.x * page.size + 0.5f);
    const int y1 = static_cast<int>(quad.uvMax.y * page.size + 0.5f);
    const int edge = static_cast<int>(engine.SdfEdge() * 255 + 0.5f);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += page.pixels[static_cast<size_t>(y) * page.size + x] >= edge;
    return ink;
}

inline TextLayout LayOut(TextEngine& engine, std::string_view text, const TextStyle& style,
                         glm::vec2 rect = {1000, 200}) {
    TextLayout layout;
    layout.Update(engine, text, style, rect);
    return layout;
}
