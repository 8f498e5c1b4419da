#include "QtFormatPicture.h"

#include "BmpRefusal.h"
#include "DecodingBudget.h"
#include "Failure.h"
#include "GifLayout.h"
#include "LittleEndian.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "PictureOpener.h"
#include "PngDecoder.h"
#include "TiffLayout.h"
#include "WebpDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <optional>

namespace quill {
namespace {

constexpr qint64 MiB = qint64(1) << 20;
// What a reader spends besides its image: its tables, buffers and state.
constexpr qint64 ReaderOwnBytes = 16 * MiB;
// Rows converted at a time from a reader's image that is not converted in place.
constexpr int32_t StripRows = 64;

QByteArray formatOf(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// Reader images of 4 or 3 bytes a pixel become the picture in their own
// memory; any other is converted a strip at a time into a picture of its own.
bool convertsInPlace(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        return true;
    default:
        return false;
    }
}

// What reading and keying out a reader's image of this size and format need
// beyond the final bitmap, the reader's image included. A format not yet known counts as
// 32 bits a pixel, what Qt's readers mostly give.
qint64 conversionWorkBytes(qint64 width, qint64 height, QImage::Format format)
{
    const qint64 bits = format == QImage::Format_Invalid
                            ? 32
                            : qint64(QImage::toPixelFormat(format).bitsPerPixel());
    const qint64 imageBytes = (width * bits + 31) / 32 * 4 * height + ReaderOwnBytes;
    if (format == QImage::Format_Invalid || convertsInPlace(format))
        return imageBytes - bitmapStorageBytes(width, height);
    return imageBytes + StripRows * width * 4;
}

// Reader images that libtiff's RGBA interface fills, a strip or tile at a
// time through a buffer of its own (TiffLayout); Qt's TIFF reader reads its
// other formats a row at a time.
bool readThroughTiffStrips(QImage::Format format)
{
    return format == QImage::Format_Invalid || format == QImage::Format_RGB32 ||
           format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The most a reader may allocate for an image of a picture whose bitmap
// takes this much: the bitmap and what decoding may spend besides, in whole MiB.
int readerAllocationLimitMiB(qint64 bitmapBytes)
{
    return int((bitmapBytes + decodingAllowanceBytes(bitmapBytes) + MiB - 1) / MiB);
}

// Ends a row of the picture: its padding is zeros, as in every decoded picture.
void clearPadding(uint8_t* row, int32_t width, qsizetype bytesPerLine)
{
    std::fill(row + 3 * qsizetype(width), row + bytesPerLine, uint8_t(0));
}

// Keys the pixels of a reader's image of 32 bits (as ARGB32) or 24 bits (as
// RGB888) into 24-bit rows in the same memory: each row starts no later than
// the one it is made from, and each pixel no later than its source, so
// nothing is overwritten before it is read. The picture then keeps the
// reader's image alive.
Surface keyedInPlace(QImage read, const TransparentColor& transparent, TransparentPixels* marks)
{
    const bool fourBytes = read.depth() == 32;
    read.convertTo(fourBytes ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int32_t width = read.width(), height = read.height();
    const qsizetype inLine = read.bytesPerLine();
    const qsizetype outLine = (3 * qsizetype(width) + 3) / 4 * 4;
    uchar* bits = read.bits();
    KeyedPixels keyed(transparent, marks, width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = bits + y * inLine;
        uint8_t* out = bits + y * outLine;
        for (int32_t x = 0; x < width; ++x) {
            if (fourBytes) {
                QRgb pixel;
                std::memcpy(&pixel, in + 4 * qsizetype(x), sizeof pixel);
                keyed.put(out, x, y, uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)),
                          uint8_t(qBlue(pixel)), uint8_t(qAlpha(pixel)));
            } else {
                const uint8_t* pixel = in + 3 * qsizetype(x);
                keyed.put(out, x, y, pixel[0], pixel[1], pixel[2], 255);
            }
        }
        clearPadding(out, width, outLine);
    }
    auto* owner = new QImage(std::move(read));
    const QImage picture(
        bits, width, height, outLine, QImage::Format_BGR888,
        [](void* image) { delete static_cast<QImage*>(image); }, owner);
    return Surface::fromImage(picture);
}

// Keys any other reader's image into a picture of its own, converting a strip
// of rows to ARGB32 at a time.
Surface keyedByStrips(const QImage& read, const TransparentColor& transparent,
                      TransparentPixels* marks)
{
    const int32_t width = read.width(), height = read.height();
    QImage picture = newBitmapImage(width, height);
    KeyedPixels keyed(transparent, marks, width, height);
    for (int32_t top = 0; top < height; top += StripRows) {
        const int32_t rows = std::min(StripRows, height - top);
        const QImage strip = read.copy(0, top, width, rows).convertToFormat(QImage::Format_ARGB32);
        if (strip.isNull())
            throw Failure(msg::bitmapTooLarge(width, height));
        for (int32_t y = 0; y < rows; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            uint8_t* out = picture.scanLine(top + y);
            for (int32_t x = 0; x < width; ++x)
                keyed.put(out, x, top + y, uint8_t(qRed(in[x])), uint8_t(qGreen(in[x])),
                          uint8_t(qBlue(in[x])), uint8_t(qAlpha(in[x])));
            clearPadding(out, width, picture.bytesPerLine());
        }
    }
    return Surface::fromImage(picture);
}

// The image a reader makes of the data, once its size and the memory it
// takes are known to be within bounds; a null image when no reader takes it.
// The reader is gone on return: a GIF's keeps the image it made, and would
// make any change to it a copy.
// Checks the memory that reading and keying out a picture of this size
// takes, `extraBytes` besides what its image and conversion take, and limits
// what the reader may allocate for its image. A size of no pixels is left to
// the reader, which makes no image of it.
void limitReader(QImageReader& reader, qint64 width, qint64 height, QImage::Format format,
                 qint64 extraBytes)
{
    if (width > 0 && height > 0) {
        checkDecodingMemory(width, height, conversionWorkBytes(width, height, format) + extraBytes);
        reader.setAllocationLimit(readerAllocationLimitMiB(bitmapStorageBytes(width, height)));
    } else {
        reader.setAllocationLimit(readerAllocationLimitMiB(MaxBitmapBytes));
    }
}

QImage readWithQt(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An animated WebP's reader allocates its canvas as soon as it is asked
    // whether it can read, so its size is checked from its header first.
    // decodeWebp takes every WebP that is not animated.
    const std::optional<QSize> canvas = animatedWebpCanvas(data);
    if (canvas)
        limitReader(reader, canvas->width(), canvas->height(), QImage::Format_ARGB32,
                    webpAnimationReaderBytes(canvas->width(), canvas->height(), data.size()));
    if (!reader.canRead())
        return QImage();
    if (!canvas) {
        // A GIF's reader allocates its logical screen, whatever its frames
        // cover, so that is its size; Qt's reader would walk the whole file to
        // tell the frame's.
        qint64 width = -1, height = -1, extraBytes = 0;
        std::optional<TiffLayout> tiff;
        if (const std::optional<GifLayout> gif = readGifLayout(data)) {
            width = gif->screenWidth;
            height = gif->screenHeight;
            extraBytes = 4 * gif->restoredPixels;
        } else if ((tiff = readTiffLayout(data))) {
            // Read before Qt's reader opens it: libtiff is quiet from then on.
            width = tiff->width;
            height = tiff->height;
        } else if (const QSize announced = reader.size(); announced.isValid()) {
            width = announced.width();
            height = announced.height();
        }
        const QImage::Format format = reader.imageFormat();
        // libtiff's strip buffers are the reader's own: what they take beyond
        // its allowance counts besides.
        if (tiff)
            extraBytes = std::max<qint64>(
                0, tiff->storedStripBytes +
                       (readThroughTiffStrips(format) ? tiff->decodedStripBytes : 0) -
                       ReaderOwnBytes);
        limitReader(reader, width, height, format, extraBytes);
    }
    QImage read;
    if (!reader.read(&read))
        return QImage();
    return read;
}

// The PNG that an icon's first image is (Windows Vista's icons hold them so):
// Qt's icon reader would hand it to libpng, which prints its complaints.
std::optional<QByteArray> iconsFirstPng(const QByteArray& data)
{
    constexpr qsizetype DirectoryEntryEndsAt = 6 + 16;
    if (data.size() < DirectoryEntryEndsAt || !data.startsWith(QByteArray("\0\0", 2)) ||
        (data[2] != 1 && data[2] != 2) || data[3] != 0)
        return std::nullopt;
    const auto* entry = reinterpret_cast<const uint8_t*>(data.constData()) + 6;
    const qsizetype bytes = bmp::readU32(entry + 8);
    const qsizetype offset = bmp::readU32(entry + 12);
    const QByteArray image = data.mid(offset, bytes);
    if (!startsAsPng(image))
        return std::nullopt;
    return image;
}

std::optional<Surface> keyedWithQt(const QByteArray& data, const TransparentColor& transparent,
                                   TransparentPixels* marks)
{
    QImage read = readWithQt(data);
    if (read.isNull())
        return std::nullopt;
    checkDecodingMemory(read.width(), read.height(),
                        conversionWorkBytes(read.width(), read.height(), read.format()));
    if (convertsInPlace(read.format()))
        return keyedInPlace(std::move(read), transparent, marks);
    return keyedByStrips(read, transparent, marks);
}

} // namespace

bool mayStartAnyPicture(const QByteArray& firstBytes)
{
    return mayStartJpegOrBitmap(firstBytes) || startsAsWebp(firstBytes) ||
           !formatOf(firstBytes).isEmpty();
}

Surface openAnyPictureBytes(const QByteArray& data, const TransparentColor& transparent,
                            TransparentPixels* marks)
{
    if (marks)
        *marks = TransparentPixels();
    try {
        return openPictureBytes(data);
    } catch (const bmp::BmpRefused& refused) {
        if (refused.kind() == bmp::Refusal::Truncated || mayStartJpegOrBitmap(data))
            throw;
        if (startsAsPng(data))
            return decodePng(data, transparent, marks);
        if (const std::optional<QByteArray> png = iconsFirstPng(data))
            return decodePng(*png, transparent, marks);
        if (startsAsWebp(data)) {
            QImage still = decodeWebp(data);
            if (still.format() == QImage::Format_BGR888)
                return Surface::fromImage(still);
            if (!still.isNull())
                return keyedInPlace(std::move(still), transparent, marks);
        }
        if (std::optional<Surface> picture = keyedWithQt(data, transparent, marks))
            return std::move(*picture);
        throw;
    }
}

Surface openAnyPictureFile(const QString& path, const TransparentColor& transparent,
                           TransparentPixels* marks)
{
    return openAnyPictureBytes(readPictureBytes(path, mayStartAnyPicture), transparent, marks);
}

} // namespace quill
