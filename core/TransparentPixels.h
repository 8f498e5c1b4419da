#pragma once

#include "Color.h"
#include "Surface.h"

#include <cstdint>
#include <vector>

namespace quill {

// The pixels of a picture that its own alpha made transparent. They hold the
// transparent colour of the moment the picture was opened; the composer
// paints them again whenever that colour changes, so they always show the
// cover through them, as a picture opened with the final colour would.
class TransparentPixels {
public:
    TransparentPixels() = default;
    // For a picture of this size with no pixel marked: nothing is allocated
    // before the first mark, one bit a pixel then.
    TransparentPixels(int32_t width, int32_t height) : width_(width), height_(height) {}

    void mark(int32_t x, int32_t y);
    bool isEmpty() const { return bits_.empty(); }

    // Paints the marked pixels of `picture`, the picture they were marked on, in `color`.
    void paint(Surface& picture, ColorRef color) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint64_t> bits_;
};

} // namespace quill
