#include "RowPainting.h"

#include <algorithm>
#include <cstring>

namespace quill {

void fillPixels(uint8_t* row, int64_t first, int64_t count, ColorRef color)
{
    if (count <= 0)
        return;
    // Sixteen pixels make 48 bytes, whole vector stores on every target.
    constexpr int64_t Block = 16;
    uint8_t pattern[Block * 3];
    for (int64_t i = 0; i < Block; ++i) {
        pattern[3 * i] = blueOf(color);
        pattern[3 * i + 1] = greenOf(color);
        pattern[3 * i + 2] = redOf(color);
    }
    uint8_t* p = row + first * 3;
    for (; count >= Block; count -= Block, p += sizeof pattern)
        std::memcpy(p, pattern, sizeof pattern);
    std::memcpy(p, pattern, size_t(count) * 3);
}

PixelSpan lineSpan(int32_t x0, int32_t x1, int32_t width)
{
    int64_t first = x0;
    int64_t last = int64_t(x1) - 1;
    if (x1 < x0) {
        first = int64_t(x1) + 1;
        last = x0;
    }
    return PixelSpan{std::max<int64_t>(first, 0), std::min<int64_t>(last, int64_t(width) - 1)};
}

void drawRowLine(ImageRecord& img, int32_t x0, int32_t y, int32_t x1, ColorRef color)
{
    if (y < 0 || y >= img.height)
        return;
    const PixelSpan span = lineSpan(x0, x1, img.width);
    fillPixels(img.rows[size_t(y)], span.first, span.count(), color);
}

} // namespace quill
