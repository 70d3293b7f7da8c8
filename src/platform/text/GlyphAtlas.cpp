/*
 * Packs glyph bitmaps into square pages by shelves and records what changed for the uploader.
 * Insert returns an existing entry, or reserves a spot on the first page with room, adding a page
 * when none has any, then copies the rows and stores the UVs. The pages and space vectors run in
 * parallel, one index for both. Returned pointers stay good while the map grows, since its nodes
 * do not move, but Clear invalidates them.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace {

// Empty texels between glyphs, so bilinear samples never pick up a neighbour.
constexpr int Gap = 1;

// Grows r to the bounding box of both: {0,0,10,10} with {20,5,4,4} gives {0,0,24,10}.
void Unite(AtlasRect& r, const AtlasRect& add) {
    if (r.Empty()) {
        r = add;
        return;
    }
    // The far edges are taken before r.x and r.y change, as they depend on the old origin.
    const int x1 = std::max(r.x + r.width, add.x + add.width);
    const int y1 = std::max(r.y + r.height, add.y + add.height);
    r.x = std::min(r.x, add.x);
    r.y = std::min(r.y, add.y);
    r.width = x1 - r.x;
    r.height = y1 - r.y;
}

} // namespace

// The 8192 cap keeps texel positions and sizes within AtlasGlyph's uint16_t fields.
GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize(std::clamp(pageSize, 64, 8192)), maxPages(std::max(1, maxPages)) {}

const AtlasGlyph* GlyphAtlas::Find(uint64_t key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

const AtlasGlyph* GlyphAtlas::Insert(uint64_t key, const GlyphBitmap& bitmap) {
    if (const AtlasGlyph* existing = Find(key)) return existing;
    AtlasGlyph glyph;
    glyph.xoff = static_cast<float>(bitmap.xoff);
    glyph.yoff = static_cast<float>(bitmap.yoff);
    if (bitmap.width <= 0 || bitmap.height <= 0) return &entries.emplace(key, glyph).first->second;

    // Checked before the page search, so a bitmap too big for even an empty page does not add one.
    // With the gap, a 1024 page takes at most 1023 texels a side.
    if (bitmap.width + Gap > pageSize || bitmap.height + Gap > pageSize) return nullptr;
    int page = -1, x = 0, y = 0;
    for (int p = 0; p < PageCount() && page < 0; ++p)
        if (Reserve(p, bitmap.width, bitmap.height, x, y)) page = p;
    if (page < 0) {
        if (PageCount() >= maxPages) return nullptr;
        AddPage();
        page = PageCount() - 1;
        if (!Reserve(page, bitmap.width, bitmap.height, x, y)) return nullptr;
    }

    Page& target = *pages[page];
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&target.pixels[static_cast<size_t>(y + row) * pageSize + x],
                    &bitmap.pixels[static_cast<size_t>(row) * bitmap.width], bitmap.width);
    Unite(target.dirty, {x, y, bitmap.width, bitmap.height});
    ++target.version;
    // Stamped after the increment, so the touched rows carry the page's new version.
    std::fill_n(target.rowVersion.begin() + y, bitmap.height, target.version);

    const float texel = 1.0f / static_cast<float>(pageSize);
    glyph.page = static_cast<uint16_t>(page);
    glyph.x = static_cast<uint16_t>(x);
    glyph.y = static_cast<uint16_t>(y);
    glyph.width = static_cast<uint16_t>(bitmap.width);
    glyph.height = static_cast<uint16_t>(bitmap.height);
    glyph.u0 = x * texel;
    glyph.v0 = y * texel;
    glyph.u1 = (x + bitmap.width) * texel;
    glyph.v1 = (y + bitmap.height) * texel;
    return &entries.emplace(key, glyph).first->second;
}

void GlyphAtlas::Clear() {
    pages.clear();
    space.clear();
    entries.clear();
    ++generation;
}

void GlyphAtlas::AddPage() {
    auto page = std::make_unique<Page>();
    page->size = pageSize;
    page->pixels.assign(static_cast<size_t>(pageSize) * pageSize, 0);
    // All of a new page is dirty, so its zeroed texels are uploaded too.
    page->dirty = {0, 0, pageSize, pageSize};
    page->version = 1;
    page->rowVersion.assign(static_cast<size_t>(pageSize), 1);
    pages.push_back(std::move(page));
    space.emplace_back();
}

// Shelf packing: glyphs of one raster size have similar heights, so rows of shelves waste little.
bool GlyphAtlas::Reserve(int page, int width, int height, int& x, int& y) {
    PageSpace& s = space[page];
    const int w = width + Gap, h = height + Gap;

    // The lowest shelf that fits without wasting more than a third of its height; any that fits once
    // the page has no room for a new shelf.
    Shelf* snug = nullptr;
    Shelf* loose = nullptr;
    for (Shelf& shelf : s.shelves) {
        if (shelf.height < h || shelf.usedWidth + w > pageSize) continue;
        // With h = 20, a shelf of height 30 is still snug (60 <= 60) and one of 31 is loose.
        // Within each class the lowest shelf wins, the earlier one on a tie.
        Shelf*& pick = shelf.height * 2 <= h * 3 ? snug : loose;
        if (!pick || shelf.height < pick->height) pick = &shelf;
    }
    Shelf* best = snug;
    if (!best && s.usedHeight + h <= pageSize) {
        // push_back may reallocate the shelves and leave loose dangling; best is set right after,
        // so loose is not read again.
        s.shelves.push_back({s.usedHeight, h, 0});
        s.usedHeight += h;
        best = &s.shelves.back();
    }
    if (!best) best = loose;
    if (!best) return false;
    x = best->usedWidth;
    y = best->y;
    best->usedWidth += w;
    return true;
}
