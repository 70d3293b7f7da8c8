// GlyphAtlas: 8-bit glyph bitmaps packed into square pages, for the renderer to upload as textures.
//
//   if (const AtlasGlyph* g = atlas.Find(key)) ...         // a hash lookup
//   const AtlasGlyph* g = atlas.Insert(key, bitmap);       // shelf packing, copies the pixels
//   for (int p = 0; p < atlas.PageCount(); ++p)            // renderer, once per frame
//       if (atlas.GetPage(p).version != uploaded[p]) { upload atlas.GetPage(p).dirty; atlas.ClearDirty(p); }
//
// Pages are added when one is full, up to a limit. Entries never move, so a glyph's UVs stay valid until
// Clear(), which bumps Generation() so that laid-out texts know to lay out again.
// Pixel rows are stored top row first; upload them as they are and sample at the given UVs.
#pragma once

#include "platform/text/FontFace.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct AtlasGlyph {
    uint16_t page = 0;
    uint16_t x = 0, y = 0, width = 0, height = 0; // texels; width 0 means nothing to draw
    float xoff = 0, yoff = 0;                     // top-left from the pen, raster pixels, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;         // (u0, v0) is the top-left texel corner
};

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
public:
    struct Page {
        int size = 0;
        std::vector<uint8_t> pixels;      // size × size
        uint32_t version = 0;             // grows with every change of the pixels
        AtlasRect dirty;                  // texels changed since the last ClearDirty
        std::vector<uint32_t> rowVersion; // per pixel row: the version that last changed it
    };

    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 4);

    const AtlasGlyph* Find(uint64_t key) const;
    // Copies the bitmap into a page (an empty bitmap stores an entry with nothing to draw).
    // Null when every page is full and no page may be added.
    const AtlasGlyph* Insert(uint64_t key, const GlyphBitmap& bitmap);

    int PageCount() const { return static_cast<int>(pages.size()); }
    const Page& GetPage(int index) const { return *pages[index]; }
    void ClearDirty(int index) { pages[index]->dirty = {}; }

    int GlyphCount() const { return static_cast<int>(entries.size()); }
    // Drops every glyph and page.
    void Clear();
    uint32_t Generation() const { return generation; }

private:
    struct Shelf {
        int y = 0, height = 0, usedWidth = 0;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int usedHeight = 0;
    };

    bool Reserve(int page, int width, int height, int& x, int& y);
    void AddPage();

    int pageSize;
    int maxPages;
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<PageSpace> space;
    std::unordered_map<uint64_t, AtlasGlyph> entries;
    uint32_t generation = 0;
};
