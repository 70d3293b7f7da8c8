#include "platform/render/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace {

struct PageCopy {
    std::shared_ptr<Image> image = std::make_shared<Image>();
    uint32_t version = ~0u;
    uint64_t stamp = 0;
};

} // namespace

namespace TextDraw {

std::shared_ptr<const Image> PageImage(const TextEngine& engine, int page) {
    static std::map<std::pair<const TextEngine*, int>, PageCopy> copies;
    if (page < 0 || page >= engine.Atlas().PageCount()) return nullptr;
    const GlyphAtlas::Page& src = engine.Atlas().GetPage(page);
    PageCopy& c = copies[{&engine, page}];
    if (c.version != src.version || c.stamp != engine.Stamp() || c.image->Width() != src.size) {
        if (c.image->Width() != src.size) c.image->Reset(src.size, src.size, Image::Format::Alpha8);
        std::vector<uint8_t>& px = c.image->Edit();
        std::memcpy(px.data(), src.pixels.data(), std::min(px.size(), src.pixels.size()));
        c.version = src.version;
        c.stamp = engine.Stamp();
    }
    return c.image;
}

SdfParams Sdf(const TextEngine& engine) {
    return {engine.SdfEdge(), engine.SdfValuePerPixel()};
}

void AddText(DrawList2D& list, TextEngine& engine, const TextLayout& layout, glm::vec2 origin, float scale,
             const glm::vec4& color, const glm::mat3& transform) {
    const SdfParams sdf = Sdf(engine);
    for (const GlyphQuad& q : layout.Quads()) {
        const glm::vec2 lo = origin + q.min * scale, hi = origin + q.max * scale;
        const glm::vec2 corners[4] = {
            glm::vec2(transform * glm::vec3(lo, 1.f)), glm::vec2(transform * glm::vec3(hi.x, lo.y, 1.f)),
            glm::vec2(transform * glm::vec3(hi, 1.f)), glm::vec2(transform * glm::vec3(lo.x, hi.y, 1.f))};
        // uvMin belongs to the top-left corner.
        list.AddGlyph(corners, {q.uvMin.x, q.uvMax.y, q.uvMax.x, q.uvMin.y}, color, PageImage(engine, q.page),
                      sdf);
    }
}

void AddWorldText(WorldQuadList& list, TextEngine& engine, const TextLayout& layout, const glm::mat4& model,
                  const glm::vec4& color) {
    const SdfParams sdf = Sdf(engine);
    for (const GlyphQuad& q : layout.Quads()) {
        auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.f, 1.f)); };
        const glm::vec3 corners[4] = {at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.max.x, q.max.y),
                                      at(q.min.x, q.max.y)};
        list.AddQuad(corners, {q.uvMin.x, q.uvMax.y, q.uvMax.x, q.uvMin.y}, color, PageImage(engine, q.page),
                     BlendMode::Alpha, sdf);
    }
}

} // namespace TextDraw
