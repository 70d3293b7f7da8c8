// FontFace: one TrueType/OpenType face loaded from a .ttf/.otf file or one face of a .ttc collection.
//
//   std::string error;
//   auto face = FontFace::Load("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, error);
//   if (face) { uint32_t g = face->FindGlyph(U'等'); float adv = face->Advance(g) * 36.0f; }
//
// Metrics are in em units (multiply by the size in pixels). Load reads the whole file once;
// glyph lookups and kerning are table searches; rasterise a glyph once and keep it (the glyph atlas does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An 8-bit bitmap of one glyph with its placement: the top-left pixel sits at (xoff, yoff) from the pen
// on the baseline, y pointing down, in pixels of the raster size.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<uint8_t> pixels; // width × height, row by row from the top
};

struct FontVMetrics {
    float ascent = 0.8f;   // above the baseline, em
    float descent = -0.2f; // below the baseline (negative), em
    float lineGap = 0.0f;  // extra space between lines, em
    float LineHeight() const { return ascent - descent + lineGap; }
};

class FontFace {
public:
    // Returns the face, or null with `error` saying what was wrong with the file (without its path).
    static std::unique_ptr<FontFace> Load(const std::string& path, int faceIndex, std::string& error);
    ~FontFace();

    const std::string& Path() const { return path; }
    int FaceIndex() const { return faceIndex; }
    const FontVMetrics& VMetrics() const { return vmetrics; }

    // Glyph index of a code point; 0 when the face has no glyph for it.
    uint32_t FindGlyph(char32_t codepoint) const;
    // Horizontal advance of a glyph, em.
    float Advance(uint32_t glyph) const;
    // Pair adjustment between two glyphs of this face, em (usually negative or 0).
    float Kern(uint32_t left, uint32_t right) const;
    // True when the glyph has no outline (space and friends).
    bool IsEmpty(uint32_t glyph) const;

    // Signed distance field at `pixelsPerEm`: value `edge` on the outline, rising by `valuePerPixel`
    // per pixel inside, `padding` pixels of field around the ink. False for an empty glyph.
    // Rasterises coverage and runs a distance transform: tens of microseconds per glyph.
    bool RasterSdf(uint32_t glyph, float pixelsPerEm, int padding, uint8_t edge, float valuePerPixel,
                   GlyphBitmap& out) const;
    // The same field measured exactly against the outline's curves: the reference for RasterSdf,
    // about a hundred times slower (milliseconds per glyph).
    bool RasterSdfExact(uint32_t glyph, float pixelsPerEm, int padding, uint8_t edge, float valuePerPixel,
                        GlyphBitmap& out) const;

private:
    struct Impl;
    FontFace(std::string path, int faceIndex, std::unique_ptr<Impl> impl);

    std::string path;
    int faceIndex = 0;
    std::unique_ptr<Impl> impl;
    FontVMetrics vmetrics;
};
