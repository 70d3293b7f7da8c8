#include "platform/render/TextDraw.h"
#include "TextTestUtil.h"

#include <gtest/gtest.h>

namespace {

TextStyle Style() {
    TextStyle s;
    s.size = 40;
    return s;
}

// The page as the renderer sees it equals the atlas page after new glyphs, and names only their rows
// as changed, so that the texture takes just those; after a clear, or too far behind, all of it.
TEST(TextDraw, APageImageFollowsTheAtlasByTheRowsOfNewGlyphs) {
    TextEngine engine; // its own atlas
    LayOut(engine, "ab", Style());
    std::shared_ptr<const Bitmap> image = TextDraw::PageImage(engine, 0);
    ASSERT_TRUE(image);
    const GlyphAtlas::Page& page = engine.Atlas().GetPage(0);
    EXPECT_EQ(image->Pixels(), page.pixels);
    const uint64_t uploaded = image->Version();

    const TextLayout late = LayOut(engine, "Q", Style()); // one frame's new glyph,
    TextDraw::PageImage(engine, 0);
    const TextLayout later = LayOut(engine, "W%", Style()); // the next frame's two
    image = TextDraw::PageImage(engine, 0);
    EXPECT_EQ(image->Pixels(), page.pixels);
    int first = 0, rows = 0;
    ASSERT_TRUE(image->RowsChangedSince(uploaded, first, rows));
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, page.size / 4);
    for (const TextLayout* layout : {&late, &later})
        for (const GlyphQuad& q : layout->Quads()) {
            EXPECT_GE(q.uvMin.y * page.size, first - 0.5f);
            EXPECT_LE(q.uvMax.y * page.size, first + rows + 0.5f);
        }
    ASSERT_TRUE(image->RowsChangedSince(image->Version(), first, rows));
    EXPECT_EQ(rows, 0);

    for (const char* text : {"c", "d", "e", "f", "g", "h", "i", "j"}) { // more row edits than are kept
        LayOut(engine, text, Style());
        image = TextDraw::PageImage(engine, 0);
    }
    EXPECT_FALSE(image->RowsChangedSince(uploaded, first, rows));
    EXPECT_EQ(image->Pixels(), page.pixels);

    const uint64_t beforeClear = image->Version();
    engine.Atlas().Clear();
    LayOut(engine, "xyz", Style());
    image = TextDraw::PageImage(engine, 0);
    EXPECT_FALSE(image->RowsChangedSince(beforeClear, first, rows));
    EXPECT_EQ(image->Pixels(), engine.Atlas().GetPage(0).pixels);
}

} // namespace
