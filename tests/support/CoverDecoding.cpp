/*
 * Turns encoded picture bytes back into pixels and measures how far two pictures lie apart. A RIFF
 * prefix sends the bytes to libwebp, anything else to Qt, and the opaque reading is built from the
 * one with alpha.
 */
#include "CoverDecoding.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <webp/decode.h>

namespace quill::test {

QImage decodedTransparentCover(const QByteArray& bytes)
{
    if (bytes.startsWith("RIFF")) {
        int width = 0;
        int height = 0;
        uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         size_t(bytes.size()), &width, &height);
        if (!pixels)
            return QImage();
        QImage image(width, height, QImage::Format_RGBA8888);
        // libwebp packs its rows without gaps at 4 bytes a pixel: in a picture 10 wide, row 2
        // starts at byte 80.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels + size_t(y) * size_t(width) * 4,
                        size_t(width) * 4);
        WebPFree(pixels);
        return image;
    }
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGBA8888);
}

Surface decodedCover(const QByteArray& bytes)
{
    const QImage image = decodedTransparentCover(bytes);
    return image.isNull() ? Surface() : Surface::fromImage(image);
}

double meanDifference(const Surface& a, const Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return -1;
    double sum = 0;
    for (int32_t y = 0; y < a.height(); ++y) {
        for (int32_t i = 0; i < 3 * a.width(); ++i)
            sum += std::abs(int(a.rowAddress(y)[i]) - int(b.rowAddress(y)[i]));
    }
    // One pixel that differs by 3 in a single channel gives 3 / 3 = 1.
    return sum / (3.0 * a.width() * a.height());
}

} // namespace quill::test
