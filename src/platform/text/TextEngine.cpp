/*
 * Turns characters into glyphs of the loaded faces and glyphs into atlas entries. The constructor
 * fills the two fallback chains; Resolve then walks a chain for a character and remembers the
 * answer, and Raster draws the glyph's distance field into the atlas the first time it is asked
 * for. Both fall back to a box that RasterBox computes itself. They change shared maps and one
 * scratch bitmap without a lock, so an engine must not be used from two threads at once.
 */
#include "platform/text/TextEngine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// The box drawn for a character no face has, em: ink from x0 to x1, baseline up to top.
constexpr float BoxX0 = 0.08f, BoxX1 = 0.52f, BoxTop = 0.72f, BoxStroke = 0.07f, BoxAdvance = 0.6f;
constexpr uint32_t BoxFace = 0xFFFF;

// Face in the high half, glyph in the low: face 1, glyph 5 gives 0x100000005. Characters that map
// to the same glyph, regular or bold, therefore share one atlas entry.
uint64_t AtlasKey(uint32_t face, uint32_t glyph) {
    return (uint64_t{face} << 32) | glyph;
}

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Forms the high half of Stamp(), so a layout notices when it is given a different engine, even
// one at the same address.
std::atomic<uint64_t> nextEngineId{1};

} // namespace

FontConfig DefaultFontConfig() {
    FontConfig config;
    config.regular = {
        {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {{"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}},
    };
    config.bold = {{{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}};
    return config;
}

TextEngine::TextEngine(const FontConfig& cfg)
    : config(cfg), id(nextEngineId++), atlas(cfg.pageSize, cfg.maxPages) {
    // Must come before RasterBox, which sizes its bitmap from both values and divides by the
    // padding.
    config.sdfSize = std::clamp(config.sdfSize, 8.0f, 256.0f);
    config.sdfPadding = std::clamp(config.sdfPadding, 1, 32);
    LoadChain(config.regular, regularChain, true);
    LoadChain(config.bold, boldChain, false);
    // Bold falls back to the regular faces for what the bold faces lack.
    for (int face : regularChain)
        if (std::find(boldChain.begin(), boldChain.end(), face) == boldChain.end()) boldChain.push_back(face);
    RasterBox(); // first in the atlas, so a full atlas can still show it
    if (faces.empty()) {
        loadErrors.push_back("No font could be loaded; every character is drawn as a box");
        Log::Error(loadErrors.back());
    }
}

TextEngine::~TextEngine() = default;

TextEngine& TextEngine::Shared() {
    static TextEngine engine;
    return engine;
}

// Adds at most one face per source: the first candidate that loads, or that is loaded already.
// Failures are collected in tried and reported only if no candidate works. The required flag
// changes just the wording and the log level.
void TextEngine::LoadChain(const std::vector<FontSource>& sources, std::vector<int>& chain, bool required) {
    for (const FontSource& source : sources) {
        std::string tried;
        int loaded = -1;
        for (const std::string& path : source.candidates) {
            // A face already loaded for another chain is shared.
            for (int f = 0; f < FaceCount() && loaded < 0; ++f)
                if (faces[f]->Path() == path && faces[f]->FaceIndex() == source.faceIndex) loaded = f;
            if (loaded >= 0) break;
            std::string error;
            if (auto face = FontFace::Load(path, source.faceIndex, error)) {
                faces.push_back(std::move(face));
                loaded = FaceCount() - 1;
                break;
            }
            tried += (tried.empty() ? "" : ", ") + path + " (" + error + ")";
        }
        if (loaded >= 0) {
            chain.push_back(loaded);
            continue;
        }
        if (source.candidates.empty()) tried = "no path given";
        std::string message = std::string(required ? "Font" : "Bold font") + " not loaded; tried: " + tried;
        if (required)
            Log::Error(message);
        else
            Log::Warning(message);
        loadErrors.push_back(std::move(message));
    }
}

TextEngine::Glyph TextEngine::Resolve(char32_t codepoint, bool bold) {
    // Code points end at 0x10FFFF, so the top bit is free to mark bold: bold U+0041 becomes
    // 0x80000041.
    const uint32_t key = static_cast<uint32_t>(codepoint) | (bold ? 0x80000000u : 0u);
    if (const auto it = resolved.find(key); it != resolved.end()) return it->second;
    Glyph glyph;
    for (int face : bold ? boldChain : regularChain)
        if (const uint32_t index = faces[face]->FindGlyph(codepoint)) {
            glyph = {face, index};
            break;
        }
    // Misses are cached too. The warning set ignores bold, so a character missing in both styles
    // is logged once; without fonts the constructor has already reported the cause.
    if (glyph.Missing() && HasFonts() && warnedMissing.insert(codepoint).second)
        Log::Warning("No font has ", Hex(codepoint), "; it is drawn as a box");
    resolved.emplace(key, glyph);
    return glyph;
}

const AtlasGlyph& TextEngine::Raster(Glyph glyph) {
    if (glyph.Missing()) return RasterBox();
    const uint64_t key = AtlasKey(static_cast<uint32_t>(glyph.face), glyph.index);
    if (const AtlasGlyph* found = atlas.Find(key)) return *found;
    // The slope takes the field from the edge value down to 0 across the padding: with 8 pixels of
    // padding, 128 / 8 = 16 per pixel.
    faces[glyph.face]->RasterSdf(glyph.index, config.sdfSize, config.sdfPadding, SdfEdgeByte,
                                 SdfEdgeByte / static_cast<float>(config.sdfPadding), scratch);
    if (const AtlasGlyph* added = atlas.Insert(key, scratch)) return *added;
    // The failed glyph gets no entry, so it is tried again on each call; the flag keeps that from
    // flooding the log.
    if (!warnedFull) {
        warnedFull = true;
        Log::Error("Glyph atlas is full (", atlas.PageCount(), " pages); new glyphs are drawn as boxes");
    }
    return RasterBox();
}

// A hollow rectangle, written straight into the field: distance to the stroke's centre line minus half
// its width.
const AtlasGlyph& TextEngine::RasterBox() {
    const uint64_t key = AtlasKey(BoxFace, 0);
    if (const AtlasGlyph* found = atlas.Find(key)) return *found;

    const float em = config.sdfSize;
    const int pad = config.sdfPadding;
    // Whole pixels put the ink edges on pixel borders. At em = 32 and pad = 4 the ink is 14 × 23,
    // the bitmap 22 × 31, and its offset (-1, -27).
    const float inkW = std::round((BoxX1 - BoxX0) * em), inkH = std::round(BoxTop * em);
    const float stroke = std::max(1.5f, BoxStroke * em);
    const float valuePerPixel = SdfEdgeByte / static_cast<float>(pad);
    scratch.width = static_cast<int>(inkW) + 2 * pad;
    scratch.height = static_cast<int>(inkH) + 2 * pad;
    scratch.xoff = static_cast<int>(std::round(BoxX0 * em)) - pad;
    scratch.yoff = -static_cast<int>(inkH) - pad;
    scratch.pixels.resize(static_cast<size_t>(scratch.width) * scratch.height);
    // Half the size of the stroke's centre line, drawn in by half a stroke so that the outer edge
    // of the stroke meets the ink edge.
    const float halfX = inkW / 2 - stroke / 2, halfY = inkH / 2 - stroke / 2;
    for (int y = 0; y < scratch.height; ++y)
        for (int x = 0; x < scratch.width; ++x) {
            const float qx = std::abs(x + 0.5f - scratch.width / 2.0f) - halfX;
            const float qy = std::abs(y + 0.5f - scratch.height / 2.0f) - halfY;
            // Beyond a corner the distance is diagonal, hence hypot; inside, the larger of the two
            // negative values belongs to the nearest side. Taking abs of the result below turns
            // the solid rectangle into a ring.
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float box = outside + std::min(std::max(qx, qy), 0.0f);
            const float distance = std::abs(box) - stroke / 2;
            const float value = std::clamp(SdfEdgeByte - distance * valuePerPixel, 0.0f, 255.0f);
            scratch.pixels[static_cast<size_t>(y) * scratch.width + x] = static_cast<uint8_t>(value);
        }
    if (const AtlasGlyph* added = atlas.Insert(key, scratch)) return *added;
    // Even the box did not fit: width 0 draws nothing, while the text still advances.
    static const AtlasGlyph nothing{};
    return nothing;
}

float TextEngine::Advance(Glyph glyph) const {
    return glyph.Missing() ? BoxAdvance : faces[glyph.face]->Advance(glyph.index);
}

float TextEngine::Kern(Glyph left, Glyph right) const {
    // Glyph indices mean something only within their own face. Checking left is enough, since a
    // missing right glyph has a different face number.
    if (left.Missing() || left.face != right.face) return 0;
    return faces[left.face]->Kern(left.index, right.index);
}

// The first face sets the line height, so characters from fallback faces do not change it. Without
// bold faces, the bold chain starts with a regular one.
const FontVMetrics& TextEngine::LineMetrics(bool bold) const {
    const std::vector<int>& chain = bold ? boldChain : regularChain;
    return chain.empty() ? defaultMetrics : faces[chain.front()]->VMetrics();
}
