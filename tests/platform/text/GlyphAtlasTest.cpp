/*
 * Packs bitmaps of one solid value into a GlyphAtlas and reads the page pixels back to see where
 * they landed. One test spreads random sizes over several pages; the other follows the version and
 * dirty rect that tell a renderer what to upload, then fills a single page until Insert returns
 * null.
 */
#include "platform/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <random>

namespace {

GlyphBitmap Filled(int w, int h, uint8_t value) {
    GlyphBitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<size_t>(w) * h, value);
    return b;
}

// Strict comparisons let rects touch: with a at x 0 and width 10, and b at x 10, 10 < 10 is false,
// so they do not overlap.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace

// Many glyphs of mixed sizes: each keeps its own pixels, none overlaps another, pages are added when full.
TEST(GlyphAtlas, PacksWithoutOverlapAcrossPages) {
    GlyphAtlas atlas(128, 8);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(4, 40);
    // The pointers are kept across later inserts, even ones that add a page, so the atlas must not
    // move its AtlasGlyph objects.
    std::vector<const AtlasGlyph*> glyphs;
    for (uint64_t key = 0; key < 60; ++key) {
        const AtlasGlyph* g = atlas.Insert(key, Filled(size(rng), size(rng), static_cast<uint8_t>(key + 1)));
        ASSERT_NE(g, nullptr) << key;
        glyphs.push_back(g);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const AtlasGlyph& g = *glyphs[i];
        EXPECT_LE(g.x + g.width, 128);
        EXPECT_LE(g.y + g.height, 128);
        const GlyphAtlas::Page& page = atlas.GetPage(g.page);
        EXPECT_EQ(page.pixels[static_cast<size_t>(g.y) * 128 + g.x], i + 1);
        EXPECT_EQ(page.pixels[static_cast<size_t>(g.y + g.height - 1) * 128 + g.x + g.width - 1], i + 1);
        EXPECT_NEAR(g.u1 - g.u0, g.width / 128.0f, 1e-6f);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(g, *glyphs[j])) << i << " vs " << j;
        EXPECT_EQ(atlas.Find(i), &g);
    }
}

TEST(GlyphAtlas, TracksWhatTheRendererMustUpload) {
    GlyphAtlas atlas(256, 1);
    atlas.Insert(1, Filled(10, 12, 200));
    atlas.ClearDirty(0);
    const uint32_t version = atlas.GetPage(0).version;

    const AtlasGlyph* g = atlas.Insert(2, Filled(20, 8, 100));
    const GlyphAtlas::Page& page = atlas.GetPage(0);
    EXPECT_GT(page.version, version);
    EXPECT_EQ(page.dirty.x, g->x);
    EXPECT_EQ(page.dirty.y, g->y);
    EXPECT_EQ(page.dirty.width, 20);
    EXPECT_EQ(page.dirty.height, 8);

    // Inserting a known key changes nothing.
    const uint32_t after = page.version;
    EXPECT_EQ(atlas.Insert(2, Filled(20, 8, 100)), g);
    EXPECT_EQ(page.version, after);

    // A full atlas refuses rather than overwriting.
    EXPECT_EQ(atlas.Insert(3, Filled(300, 4, 1)), nullptr);
    int added = 0;
    for (uint64_t key = 10; atlas.Insert(key, Filled(60, 60, 9)); ++key)
        ++added;
    // The 12-texel glyph's shelf takes 13 with its gap, leaving 243 rows: three cells need 183, a
    // fourth would need 244.
    EXPECT_EQ(added, 12); // below the small glyphs' shelf: three rows of four 61-texel cells
    // Texel 0 belongs to the first glyph, so a 9 here would mean the filling overwrote it.
    EXPECT_EQ(atlas.GetPage(0).pixels[0], 200);
}
