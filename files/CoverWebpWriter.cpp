/*
 * Encodes covers with libwebp's one-call functions, from blue, green, red rows or from RGBA rows,
 * and returns the bytes as a QByteArray. Both encoders hand the buffer libwebp allocated to
 * takeEncoded, which copies it and releases it with WebPFree.
 */
#include "CoverWebpWriter.h"

#include <new>
#include <webp/encode.h>

namespace quill {

namespace {

// libwebp's output as bytes of our own; its failure, with the sizes checked,
// is memory running out.
QByteArray takeEncoded(uint8_t* encoded, size_t size)
{
    // The encoders report failure as a size of 0.
    if (size == 0) {
        WebPFree(encoded);
        throw std::bad_alloc();
    }
    QByteArray bytes(reinterpret_cast<const char*>(encoded), qsizetype(size));
    WebPFree(encoded);
    return bytes;
}

} // namespace

QByteArray encodeCoverWebp(const Surface& surface, std::optional<int> quality)
{
    const QImage& image = surface.image(); // rows of blue, green, red
    uint8_t* encoded = nullptr;
    // The row stride is passed because rows are padded: 5 pixels fill 15 bytes, but rows start 16
    // apart.
    const size_t size =
        quality ? WebPEncodeBGR(image.constBits(), surface.width(), surface.height(),
                                int(image.bytesPerLine()), float(*quality), &encoded)
                : WebPEncodeLosslessBGR(image.constBits(), surface.width(), surface.height(),
                                        int(image.bytesPerLine()), &encoded);
    return takeEncoded(encoded, size);
}

QByteArray encodeTransparentCoverWebp(const QImage& cover, std::optional<int> quality)
{
    uint8_t* encoded = nullptr;
    // The test is whether a quality is present, not its value.
    const size_t size =
        quality ? WebPEncodeRGBA(cover.constBits(), cover.width(), cover.height(),
                                 int(cover.bytesPerLine()), float(*quality), &encoded)
                : WebPEncodeLosslessRGBA(cover.constBits(), cover.width(), cover.height(),
                                         int(cover.bytesPerLine()), &encoded);
    return takeEncoded(encoded, size);
}

} // namespace quill
