/*
 * Mirrors glyph atlas pages into Bitmaps, one kept per engine and page and edited in place, so a
 * pointer handed out earlier shows later glyphs too. A copy is reused while version, stamp and
 * size all match. Otherwise either the changed rows or the whole page is copied.
 */
#include "platform/render/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace {

struct PageCopy {
    std::shared_ptr<Bitmap> image = std::make_shared<Bitmap>();
    // The largest 32-bit value, so a new copy never counts as older than its page and starts with
    // a full copy.
    uint32_t version = ~0u;
    uint64_t stamp = 0;
};

} // namespace

namespace TextDraw {

std::shared_ptr<const Bitmap> PageImage(const TextEngine& engine, int page) {
    static std::map<std::pair<const TextEngine*, int>, PageCopy> copies;
    static std::pair<const TextEngine*, int> lastKey{nullptr, -1};
    static PageCopy* last = nullptr; // map entries stay put
    if (page < 0 || page >= engine.Atlas().PageCount()) return nullptr;
    const GlyphAtlas::Page& src = engine.Atlas().GetPage(page);
    if (lastKey != std::pair<const TextEngine*, int>{&engine, page}) {
        lastKey = {&engine, page};
        last = &copies[lastKey];
    }
    PageCopy& c = *last;
    if (c.version == src.version && c.stamp == engine.Stamp() && c.image->Width() == src.size) return c.image;
    if (c.stamp == engine.Stamp() && c.image->Width() == src.size && c.version < src.version &&
        src.rowVersion.size() == static_cast<size_t>(src.size)) {
        // New glyphs: only their rows, so that the renderer uploads those alone.
        int first = src.size, end = 0;
        // Finds one span from the first to the last newer row, unchanged rows between included. If
        // rows 3 and 7 of a 512-wide page are newer, first is 3 and end 8: 2560 bytes from offset
        // 1536, at one byte a pixel.
        for (int y = 0; y < src.size; ++y)
            if (src.rowVersion[static_cast<size_t>(y)] > c.version) first = std::min(first, y), end = y + 1;
        if (end > first) {
            const size_t from = static_cast<size_t>(first) * static_cast<size_t>(src.size);
            const size_t bytes = static_cast<size_t>(end - first) * static_cast<size_t>(src.size);
            std::memcpy(c.image->EditRows(first, end - first).data() + from, src.pixels.data() + from, bytes);
        }
    } else {
        // A changed stamp also lands here, since row versions are compared only under the same
        // stamp.
        if (c.image->Width() != src.size) c.image->Reset(src.size, src.size, Bitmap::Format::Alpha8);
        std::vector<uint8_t>& px = c.image->Edit();
        std::memcpy(px.data(), src.pixels.data(), std::min(px.size(), src.pixels.size()));
    }
    c.version = src.version;
    c.stamp = engine.Stamp();
    return c.image;
}

SdfParams Sdf(const TextEngine& engine) {
    return {engine.SdfEdge(), engine.SdfValuePerPixel()};
}

} // namespace TextDraw
