/*
 * Fills a 64 by 48 picture with a byte gradient that `seed` shifts, and encodes it as a bitmap
 * file.
 */
#include "RenderFixtures.h"

#include "CoverBmpWriter.h"
#include "Surface.h"

namespace quill::test {

QByteArray pictureBmp(int seed)
{
    Surface picture(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64 * 3; ++x)
            picture.rowAddress(y)[x] = uint8_t(x * 7 + y * 13 + seed * 29);
    return encodeCoverBmp(picture);
}

} // namespace quill::test
