/*
 * Opens pictures that are neither JPEG nor bitmap through Qt's image readers, once
 * openPictureBytes has refused them. readWithQt decodes the data and keyedOut turns the result
 * into a 24-bit surface without alpha. When Qt cannot read the data either, the caller gets the
 * bitmap refusal that was caught first.
 */
#include "QtFormatPicture.h"

#include "BmpRefusal.h"
#include "Failure.h"
#include "ImageMemory.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "PictureOpener.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>

namespace quill {
namespace {

QByteArray formatOf(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// Qt's readers may hold a picture as 32 bits a pixel before we take it over
// at 24, so they may use a third more than the bitmap limit; in whole MiB.
int readerAllocationLimitMiB()
{
    // Adding one byte less than a MiB before the shift rounds up: 4 MiB and one byte gives 5.
    return int((MaxBitmapBytes * 4 / 3 + (qint64(1) << 20) - 1) >> 20);
}

// The picture's pixels in rows of blue, green, red: opaque ones with their
// own colour, those with alpha below half in the transparent colour.
Surface keyedOut(const QImage& read, const TransparentColour& transparent)
{
    const QImage argb = read.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        throw Failure(msg::bitmapTooLarge(read.width(), read.height()));
    const int32_t width = argb.width(), height = argb.height();
    QImage picture = uninitialisedImage(width, height);
    if (picture.isNull())
        throw Failure(msg::bitmapTooLarge(width, height));
    std::optional<ColorRef> key;
    for (int32_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* out = picture.scanLine(y);
        for (int32_t x = 0; x < width; ++x, out += 3) {
            const QRgb pixel = in[x];
            if (qAlpha(pixel) < 128) {
                // The colour is asked for at the first pixel with alpha below 128 and then kept,
                // so an opaque picture never calls transparent(). Alpha 127 is keyed out; 128
                // keeps its own colour.
                if (!key)
                    key = transparent();
                out[0] = blueOf(*key);
                out[1] = greenOf(*key);
                out[2] = redOf(*key);
            } else {
                out[0] = uint8_t(qBlue(pixel));
                out[1] = uint8_t(qGreen(pixel));
                out[2] = uint8_t(qRed(pixel));
            }
        }
        // The image starts uninitialised, so the padding after the last pixel must be cleared: 5
        // pixels fill 15 bytes of a 16-byte row and leave one.
        std::fill(out, picture.scanLine(y) + picture.bytesPerLine(), uint8_t(0));
    }
    return Surface::fromImage(picture);
}

std::optional<Surface> readWithQt(const QByteArray& data, const TransparentColour& transparent)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(readerAllocationLimitMiB());
    if (!reader.canRead())
        return std::nullopt;
    const QSize announced = reader.size();
    // Checked before any pixel is decoded, when the reader can tell the size from the header.
    if (announced.isValid())
        checkBitmapSize(announced.width(), announced.height());
    QImage read;
    if (!reader.read(&read) || read.isNull())
        return std::nullopt;
    // Checked again on the decoded image, since the reader may have announced no size or another
    // one.
    checkBitmapSize(read.width(), read.height());
    return keyedOut(read, transparent);
}

} // namespace

bool mayStartAnyPicture(const QByteArray& firstBytes)
{
    return mayStartJpegOrBitmap(firstBytes) || !formatOf(firstBytes).isEmpty();
}

Surface openAnyPictureBytes(const QByteArray& data, const TransparentColour& transparent)
{
    try {
        return openPictureBytes(data);
    } catch (const bmp::BmpRefused& refused) {
        // These refusals are final: cut-off data, or data that starts as a JPEG or bitmap, is not
        // offered to Qt.
        if (refused.kind() == bmp::Refusal::Truncated || mayStartJpegOrBitmap(data))
            throw;
        if (std::optional<Surface> picture = readWithQt(data, transparent))
            return std::move(*picture);
        throw;
    }
}

} // namespace quill
