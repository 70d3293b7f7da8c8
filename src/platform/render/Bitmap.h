// Bitmap: CPU pixels the renderer uploads as a texture (sprite atlases, glyph atlases).
//
//   auto img = std::make_shared<Bitmap>(256, 256, Bitmap::Format::Alpha8);
//   img->Edit()[y * img->Width() + x] = 255;    // bumps the version: re-uploaded once
//   img->EditRows(y, 1)[y * img->Width() + x] = 255; // the same; a texture a few edits behind
//                                                     // takes only the rows edited since
//
// Rows run bottom to top (GL order): row 0 is the bottom of the picture and v = 0.
// Alpha8 images read as white with that alpha (glyph coverage). Cost: plain data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class Bitmap {
public:
    enum class Format : uint8_t { Alpha8, Rgba8 };

    Bitmap();
    Bitmap(int width, int height, Format format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Format PixelFormat() const { return format_; }
    int BytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Edit(); // bumps the version
    // Bumps the version too, for a change to rows [first, first + count) only (as stored, 0 first).
    std::vector<uint8_t>& EditRows(int first, int count);
    // The rows changed since `version` (count 0: none); false when not known, i.e. all of them.
    bool RowsChangedSince(uint64_t version, int& first, int& count) const;
    // Resizes and clears to zero.
    void Reset(int width, int height, Format format);

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    bool smooth = true; // linear filtering (false: nearest, for pixel art)

private:
    int width_ = 0, height_ = 0;
    Format format_ = Format::Rgba8;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
    uint64_t wholeVersion_ = 1; // the last change of every row; row edits come after it
    struct RowEdit {
        int first = 0, count = 0;
    };
    std::array<RowEdit, 8> rowEdits_{}; // the last row edits, by version modulo 8
};
