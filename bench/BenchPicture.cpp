/*
 * Computes a repeatable test picture from pixel coordinates alone.
 */
#include "BenchPicture.h"

namespace quill {

Surface benchPicture(int32_t width, int32_t height)
{
    Surface s(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = s.rowAddress(y);
        for (int32_t x = 0; x < width; ++x, p += 3) {
            const bool keyed = x < width / 10 || (y > height / 3 && x > width - width / 8);
            // Sums wrap at 256. At 640 × 480 the keyed columns are 0 to 63 and, below row 160, 561
            // onwards.
            p[0] = keyed ? 255 : uint8_t(x + y);
            p[1] = keyed ? 0 : uint8_t(x * 3);
            p[2] = keyed ? 255 : uint8_t(y * 5);
        }
    }
    return s;
}

} // namespace quill
