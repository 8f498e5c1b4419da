/*
 * Paints runs of 24-bit pixels whose bytes lie blue, green, red. A pen line first becomes a
 * clipped, inclusive span of pixels, and that span is then filled by copying a ready-made pattern.
 * The filling step knows no row width, so clipping has to come before it.
 */
#include "RowPainting.h"

#include <algorithm>
#include <cstring>

namespace quill {

PixelPattern pixelPattern(ColorRef color)
{
    PixelPattern pattern;
    for (size_t i = 0; i < PatternPixels; ++i) {
        pattern[3 * i] = blueOf(color);
        pattern[3 * i + 1] = greenOf(color);
        pattern[3 * i + 2] = redOf(color);
    }
    return pattern;
}

void fillPixels(uint8_t* row, int64_t first, int64_t count, ColorRef color)
{
    if (count <= 0)
        return;
    const PixelPattern pattern = pixelPattern(color);
    uint8_t* pixel = row + first * 3;
    for (; count >= PatternPixels; count -= PatternPixels, pixel += pattern.size())
        std::memcpy(pixel, pattern.data(), pattern.size());
    // The 0 to 15 pixels left take the start of the pattern: 35 pixels are two whole copies and
    // then 9 bytes.
    std::memcpy(pixel, pattern.data(), size_t(count) * 3);
}

PixelSpan lineSpan(int32_t x0, int32_t x1, int32_t width)
{
    int64_t first = x0;
    int64_t last = int64_t(x1) - 1;
    if (x1 < x0) {
        // From 5 towards 2 the pixels are 3, 4 and 5.
        first = int64_t(x1) + 1;
        last = x0;
    }
    return PixelSpan{std::max<int64_t>(first, 0), std::min<int64_t>(last, int64_t(width) - 1)};
}

void drawLineOnRow(uint8_t* row, int32_t width, int32_t x0, int32_t x1, ColorRef color)
{
    const PixelSpan span = lineSpan(x0, x1, width);
    fillPixels(row, span.first, span.count(), color);
}

void drawRowLine(ImageRecord& img, int32_t x0, int32_t y, int32_t x1, ColorRef color)
{
    if (y >= 0 && y < img.height)
        drawLineOnRow(img.rows[size_t(y)], img.width, x0, x1, color);
}

} // namespace quill
