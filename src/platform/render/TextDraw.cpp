/*
 * Mirrors glyph atlas pages into Bitmaps, one cached per engine and page, and passes on the
 * engine's distance-field parameters.
 */
#include "platform/render/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace {

struct PageCopy {
    std::shared_ptr<Bitmap> image = std::make_shared<Bitmap>();
    uint32_t version = ~0u;
    uint64_t stamp = 0;
};

} // namespace

namespace TextDraw {

std::shared_ptr<const Bitmap> PageImage(const TextEngine& engine, int page) {
    static std::map<std::pair<const TextEngine*, int>, PageCopy> copies;
    if (page < 0 || page >= engine.Atlas().PageCount()) return nullptr;
    const GlyphAtlas::Page& src = engine.Atlas().GetPage(page);
    PageCopy& c = copies[{&engine, page}];
    // A mismatch in version, stamp or width forces a copy. The same Bitmap is edited in place, so
    // pointers handed out earlier show the new pixels too.
    if (c.version != src.version || c.stamp != engine.Stamp() || c.image->Width() != src.size) {
        if (c.image->Width() != src.size) c.image->Reset(src.size, src.size, Bitmap::Format::Alpha8);
        std::vector<uint8_t>& px = c.image->Edit();
        // The smaller of the two sizes bounds the copy, so neither buffer is overrun.
        std::memcpy(px.data(), src.pixels.data(), std::min(px.size(), src.pixels.size()));
        c.version = src.version;
        c.stamp = engine.Stamp();
    }
    return c.image;
}

SdfParams Sdf(const TextEngine& engine) {
    return {engine.SdfEdge(), engine.SdfValuePerPixel()};
}

} // namespace TextDraw
