#include "Composer.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

// Copies `count` pixels, skipping those equal to the key, as runs of
// non-key pixels so that a row without key pixels is one memcpy.
void copyRowKeyed(const uint8_t* src, uint8_t* dst, int64_t count, const ColorValue& key)
{
    const uint8_t kb = key.blue(), kg = key.green(), kr = key.red();
    int64_t runStart = 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* p = src + 3 * i;
        if (p[0] != kb || p[1] != kg || p[2] != kr)
            continue;
        if (i > runStart)
            std::memcpy(dst + 3 * runStart, src + 3 * runStart, size_t(i - runStart) * 3);
        runStart = i + 1;
    }
    if (count > runStart)
        std::memcpy(dst + 3 * runStart, src + 3 * runStart, size_t(count - runStart) * 3);
}

} // namespace

void Composer::DrawPicture(const tImg& source, int32_t x, int32_t y)
{
    // The source's rectangle (0, 0)-(Width, Height) lands at (x, y) unscaled;
    // what falls outside the cover is clipped.
    const int64_t firstX = std::max<int64_t>(0, -int64_t(x));
    const int64_t endX = std::min<int64_t>(source.Width, int64_t(Cover.Width) - x);
    const int64_t firstY = std::max<int64_t>(0, -int64_t(y));
    const int64_t endY = std::min<int64_t>(source.Height, int64_t(Cover.Height) - y);
    if (firstX >= endX)
        return;
    const ColorValue key = Settings.TransparentColor;
    for (int64_t sy = firstY; sy < endY; ++sy)
        copyRowKeyed(source.Rows[size_t(sy)] + 3 * firstX,
                     Cover.Rows[size_t(sy + y)] + 3 * (firstX + x), endX - firstX, key);
}

} // namespace quill
