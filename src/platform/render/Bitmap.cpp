/*
 * Stores pixels with a version counter that lets a reader holding an older version learn which
 * rows to refresh. Edit and Reset invalidate everything, while EditRows records a span in a ring
 * of eight.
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
    wholeVersion_ = ++version_;
    return pixels_;
}

std::vector<uint8_t>& Bitmap::EditRows(int first, int count) {
    // Clamping keeps the recorded span inside the image: first 250, count 10 at height 256 records
    // 6 rows.
    first = std::clamp(first, 0, height_);
    count = std::clamp(count, 0, height_ - first);
    rowEdits_[++version_ % rowEdits_.size()] = {first, count};
    return pixels_;
}

bool Bitmap::RowsChangedSince(uint64_t version, int& first, int& count) const {
    first = count = 0;
    if (version >= version_) return true;
    // Beyond eight versions the slots have been overwritten.
    if (version < wholeVersion_ || version_ - version > rowEdits_.size()) return false;
    int end = 0;
    for (uint64_t v = version + 1; v <= version_; ++v) {
        const RowEdit& e = rowEdits_[v % rowEdits_.size()];
        if (e.count == 0) continue;
        // The result is one enclosing span: edits of rows 2 to 3 and row 10 give first 2, count 9.
        first = count == 0 ? e.first : std::min(first, e.first);
        end = std::max(end, e.first + e.count);
        count = end - first;
    }
    return true;
}

void Bitmap::Reset(int width, int height, Format format) {
    width_ = std::clamp(width, 0, 8192);
    height_ = std::clamp(height, 0, 8192);
    format_ = format;
    pixels_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()), 0);
    wholeVersion_ = ++version_;
}
