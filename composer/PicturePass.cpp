#include "Composer.h"
#include "KeyScan.h"

#include <algorithm>

namespace quill {
namespace {

void copyPixel(const uint8_t* s, uint8_t* d)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// Copies `count` pixels, skipping those equal to the key. Blocks without a
// key pixel, the usual case, are copied whole.
void copyRowKeyed(const uint8_t* src, uint8_t* dst, int64_t count, const KeyScan& scan)
{
    int64_t i = 0;
    for (; i + KeyScan::Block <= count; i += KeyScan::Block) {
        const uint8_t* s = src + 3 * i;
        uint8_t* d = dst + 3 * i;
        const uint64_t keys = scan.copyBlockUnlessKeyed(s, d);
        if (keys != 0 && keys != KeyScan::AllPixels) {
            for (int p = 0; p < KeyScan::Block; ++p)
                if (!(keys >> (3 * p) & 1))
                    copyPixel(s + 3 * p, d + 3 * p);
        }
    }
    for (; i < count; ++i)
        if (!scan.isKey(src + 3 * i))
            copyPixel(src + 3 * i, dst + 3 * i);
}

} // namespace

void Composer::paintPictureWithReflection()
{
    settings.reflectionLength = fieldInteger(fields_, Field::ReflectionLength);
    settings.startShading = fieldInteger(fields_, Field::StartShading);
    keyTransparentPixels();
    ImageRecord& canvas = freshCaptionCanvas();
    drawCaption(picture.text, canvas);
    drawPicture(canvas, picture.left, picture.top);
    drawReflection(canvas);
}

void Composer::drawPicture(const ImageRecord& source, int32_t x, int32_t y)
{
    // The source's rectangle (0, 0)-(Width, Height) lands at (x, y) unscaled;
    // what falls outside the cover is clipped.
    const int64_t firstX = std::max<int64_t>(0, -int64_t(x));
    const int64_t endX = std::min<int64_t>(source.width, int64_t(cover.width) - x);
    const int64_t firstY = std::max<int64_t>(0, -int64_t(y));
    const int64_t endY = std::min<int64_t>(source.height, int64_t(cover.height) - y);
    if (firstX >= endX)
        return;
    const KeyScan scan(settings.transparentColor);
    for (int64_t sy = firstY; sy < endY; ++sy)
        copyRowKeyed(source.rows[size_t(sy)] + 3 * firstX,
                     cover.rows[size_t(sy + y)] + 3 * (firstX + x), endX - firstX, scan);
}

} // namespace quill
