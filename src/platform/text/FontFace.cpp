// The one translation unit that compiles the rasteriser. Its functions are static here, so it neither
// clashes with a system copy of the same library nor needs one (a web build compiles it unchanged).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/text/FontFace.h"

#include "platform/text/DistanceField.h"

#include <cstring>
#include <fstream>

// info keeps pointers into data, so data must not be resized or freed while info is in use.
struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsToEm = 0; // multiply font units by this to get em
};

namespace {

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    // Opened at the end, so that tellg gives the size. An empty file reads successfully here and
    // is turned away by Load's length check.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(out.data()), size));
}

} // namespace

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!ReadFile(path, impl->data)) {
        error = "cannot read the file";
        return nullptr;
    }
    // The offset table alone is 12 bytes; anything shorter cannot be a font and would be read past its end.
    if (impl->data.size() < 12) {
        error = "not a font file";
        return nullptr;
    }
    // A plain font file has only face 0; in a collection this is the byte offset of the chosen
    // face. A negative result covers both a foreign file and an index out of range.
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), faceIndex);
    if (offset < 0) {
        error = "not a font file, or no face " + std::to_string(faceIndex) + " in it";
        return nullptr;
    }
    if (!stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        error = "the face cannot be parsed";
        return nullptr;
    }
    // Asking for an em of one pixel gives 1 / units per em: with 2048 units, an advance of 1024
    // becomes 0.5 em.
    impl->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);

    // Moving the pointer leaves Impl at its address, so the pointers inside info stay valid.
    std::unique_ptr<FontFace> face(new FontFace(path, faceIndex, std::move(impl)));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face->impl->info, &ascent, &descent, &lineGap);
    const float k = face->impl->unitsToEm;
    face->vmetrics = {ascent * k, descent * k, lineGap * k};
    return face;
}

FontFace::FontFace(std::string path, int faceIndex, std::unique_ptr<Impl> impl)
    : path(std::move(path)), faceIndex(faceIndex), impl(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

// Returns 0, the font's missing-glyph index, when the face has no glyph for the character.
uint32_t FontFace::FindGlyph(char32_t codepoint) const {
    return static_cast<uint32_t>(stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint)));
}

float FontFace::Advance(uint32_t glyph) const {
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&impl->info, static_cast<int>(glyph), &advance, &leftBearing);
    return advance * impl->unitsToEm;
}

// The order of the pair matters; a negative result draws the two glyphs closer together.
float FontFace::Kern(uint32_t left, uint32_t right) const {
    return stbtt_GetGlyphKernAdvance(&impl->info, static_cast<int>(left), static_cast<int>(right)) *
           impl->unitsToEm;
}

bool FontFace::IsEmpty(uint32_t glyph) const {
    return stbtt_IsGlyphEmpty(&impl->info, static_cast<int>(glyph)) != 0;
}

// Draws plain coverage into the middle of a padded bitmap, then converts the whole bitmap to a
// distance field in place. The margin gives the field room to fall off outside the outline.
bool FontFace::RasterSdf(uint32_t glyph, float pixelsPerEm, int padding, uint8_t edge, float valuePerPixel,
                         GlyphBitmap& out) const {
    // Cleared first, so a false return leaves an empty bitmap rather than the previous glyph.
    out = {};
    if (IsEmpty(glyph)) return false;
    const float scale = pixelsPerEm * impl->unitsToEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl->info, static_cast<int>(glyph), scale, scale, &x0, &y0, &x1, &y1);
    // With no padding, an empty box would also leave the pixel buffer empty and the index below
    // out of range.
    if (x1 <= x0 || y1 <= y0) return false;
    // The offsets move out by the padding as the size grows: a box from x 1 to 21 with padding 6
    // gives width 32 and xoff -5.
    out.width = x1 - x0 + 2 * padding;
    out.height = y1 - y0 + 2 * padding;
    out.xoff = x0 - padding;
    out.yoff = y0 - padding;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    // Starts padding rows down and padding pixels in: 6 * 32 + 6 = 198 for width 32. The full
    // width is passed as the stride, so each row lands below the last and the margins stay 0,
    // meaning outside.
    stbtt_MakeGlyphBitmap(&impl->info, &out.pixels[static_cast<size_t>(padding) * out.width + padding],
                          x1 - x0, y1 - y0, out.width, scale, scale, static_cast<int>(glyph));
    CoverageToDistanceField(out.pixels.data(), out.width, out.height, edge, valuePerPixel);
    return true;
}

// Lets the library compute the field from the glyph's outline instead of from coverage; the
// arguments and the result's layout match RasterSdf.
bool FontFace::RasterSdfExact(uint32_t glyph, float pixelsPerEm, int padding, uint8_t edge,
                              float valuePerPixel, GlyphBitmap& out) const {
    out = {};
    if (IsEmpty(glyph)) return false;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* pixels =
        stbtt_GetGlyphSDF(&impl->info, pixelsPerEm * impl->unitsToEm, static_cast<int>(glyph), padding, edge,
                          valuePerPixel, &w, &h, &xoff, &yoff);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.xoff = xoff;
    out.yoff = yoff;
    // The buffer belongs to the library's allocator, so its bytes are copied out before it is
    // released.
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
    stbtt_FreeSDF(pixels, nullptr);
    return true;
}
