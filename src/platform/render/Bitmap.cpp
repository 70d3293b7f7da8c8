/*
 * Stores CPU pixels under a process-wide unique id and a version number that rises with each Edit
 * or Reset.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <atomic>

namespace {
uint64_t NextImageId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Bitmap::Bitmap() : id_(NextImageId()) {}

Bitmap::Bitmap(int width, int height, Format format) : id_(NextImageId()) {
    Reset(width, height, format);
}

std::vector<uint8_t>& Bitmap::Edit() {
    // Counts when the reference is handed out, not when pixels change, so call Edit again for
    // later writes.
    ++version_;
    return pixels_;
}

void Bitmap::Reset(int width, int height, Format format) {
    width_ = std::clamp(width, 0, 8192);
    height_ = std::clamp(height, 0, 8192);
    format_ = format;
    pixels_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()), 0);
    ++version_;
}
