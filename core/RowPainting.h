#pragma once

#include "Color.h"
#include "ImageRecord.h"

#include <array>
#include <cstdint>

namespace quill {

// Pixel painting straight through an image's row table; the passes never ask
// the drawing surface for rows while they paint.

// Sixteen pixels of one colour as a 24-bit row holds them: 48 bytes, one
// period of the three-byte pattern and whole vector loads and stores on every
// target. Filling and finding a colour both work a pattern at a time.
inline constexpr int PatternPixels = 16;
using PixelPattern = std::array<uint8_t, 3 * PatternPixels>;
PixelPattern pixelPattern(ColorRef color);

// Paints `count` pixels of a 24-bit row in one colour, from pixel `first` on.
void fillPixels(uint8_t* row, int64_t first, int64_t count, ColorRef color);

// The pixels, first to last inclusive, that a pen line from x0 towards x1
// paints on a row `width` pixels wide: x1 itself is excluded, the line runs
// right to left when x1 < x0, and what lies outside 0..width-1 is clipped.
struct PixelSpan {
    int64_t first;
    int64_t last;
    bool empty() const { return first > last; }
    int64_t count() const { return empty() ? 0 : last - first + 1; }
};
PixelSpan lineSpan(int32_t x0, int32_t x1, int32_t width);

// The pen line from x0 towards x1 (lineSpan) on one row `width` pixels wide.
void drawLineOnRow(uint8_t* row, int32_t width, int32_t x0, int32_t x1, ColorRef color);

// A one-pixel pen line on row y of the image, with the surface's line
// semantics; rows and columns outside the record's width and height are clipped.
void drawRowLine(ImageRecord& img, int32_t x0, int32_t y, int32_t x1, ColorRef color);

} // namespace quill
