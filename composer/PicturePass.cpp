#include "Composer.h"
#include "KeyScan.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

// Copies `count` pixels, skipping those equal to the key. Blocks without a
// key pixel, the usual case, are copied whole.
void copyRowKeyed(const uint8_t* source, uint8_t* target, int64_t count, const KeyScan& scan)
{
    scan.forEachUnkeyedPixel(
        source, 0, count,
        [&](int64_t block) {
            return scan.copyBlockUnlessKeyed(source + 3 * block, target + 3 * block);
        },
        [&](int64_t pixel) { std::memcpy(target + 3 * pixel, source + 3 * pixel, 3); });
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
    // The source's rectangle (0, 0)-(width, height) lands at (x, y) unscaled;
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
