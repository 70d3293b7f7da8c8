// TextEngine: the loaded font faces, their fallback chains and the glyph atlas every text draws from.
//
//   TextEngine& text = TextEngine::Shared();            // loads DefaultFontConfig() on first use
//   for (const std::string& e : text.LoadErrors()) ...  // fonts that could not be loaded, with every path
//   tried layout.Update(text, "等级 3", style, size);          // see TextLayout.h
//
// Glyphs are rasterised on first use as signed distance fields at one size (FontConfig::sdfSize) and kept
// in the atlas; every text size samples them. Shader for a quad's texel t (0..1):
//   float d = (t - SdfEdge()) / SdfValuePerPixel();   // signed distance in raster pixels, > 0 inside
//   alpha = clamp(d / fwidth(d) + 0.5, 0.0, 1.0);      // one screen pixel of anti-aliasing at any scale
// (an outline of o raster pixels: compare d + o instead of d).
// Missing fonts never stop the engine: a character no face has is drawn as a box.
// Construction reads the font files (a few MB, milliseconds); lookups are hash-map hits after first use.
#pragma once

#include "platform/text/FontConfig.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TextEngine {
public:
    explicit TextEngine(const FontConfig& config = DefaultFontConfig());
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The process's engine, created with DefaultFontConfig() on the first call.
    static TextEngine& Shared();

    bool HasFonts() const { return !faces.empty(); }
    // One line per chain slot that could not be loaded, naming every path tried and why it failed.
    const std::vector<std::string>& LoadErrors() const { return loadErrors; }
    int FaceCount() const { return static_cast<int>(faces.size()); }
    const FontFace& Face(int index) const { return *faces[index]; }

    GlyphAtlas& Atlas() { return atlas; }
    const GlyphAtlas& Atlas() const { return atlas; }
    float SdfSize() const { return config.sdfSize; }
    float SdfEdge() const { return SdfEdgeByte / 255.0f; }
    float SdfValuePerPixel() const { return SdfEdgeByte / static_cast<float>(config.sdfPadding) / 255.0f; }

    // Identifies this engine and its atlas contents; changes when the atlas is cleared.
    uint64_t Stamp() const { return (id << 32) | atlas.Generation(); }

    // --- used by TextLayout ---
    struct Glyph {
        int face = -1; // -1: no face has the character
        uint32_t index = 0;
        bool Missing() const { return face < 0; }
    };
    Glyph Resolve(char32_t codepoint, bool bold);
    // The atlas entry of a glyph (rasterised now if new); the box for a missing glyph.
    const AtlasGlyph& Raster(Glyph glyph);
    float Advance(Glyph glyph) const;          // em
    float Kern(Glyph left, Glyph right) const; // em, 0 across faces
    // Line metrics of a chain: its first face's, or plain defaults without fonts.
    const FontVMetrics& LineMetrics(bool bold) const;

private:
    static constexpr uint8_t SdfEdgeByte = 128;

    void LoadChain(const std::vector<FontSource>& sources, std::vector<int>& chain, bool required);
    const AtlasGlyph& RasterBox();

    FontConfig config;
    uint64_t id;
    std::vector<std::unique_ptr<FontFace>> faces;
    std::vector<int> regularChain, boldChain;
    std::vector<std::string> loadErrors;
    FontVMetrics defaultMetrics;
    GlyphAtlas atlas;
    std::unordered_map<uint32_t, Glyph> resolved;
    std::unordered_set<char32_t> warnedMissing;
    bool warnedFull = false;
    GlyphBitmap scratch;
};
