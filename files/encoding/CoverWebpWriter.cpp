#include "CoverWebpWriter.h"

#include <memory>
#include <new>
#include <vector>
#include <webp/encode.h>

namespace quill {

namespace {

// The effort libwebp's lossless calls give its encoder, in place of a quality.
constexpr float LosslessEffort = 70.f;

struct PictureFreer {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

// libwebp's output as bytes of our own; its failure, with the sizes checked,
// is memory running out.
QByteArray takeEncoded(uint8_t* encoded, size_t size)
{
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
    const size_t size =
        quality ? WebPEncodeBGR(image.constBits(), surface.width(), surface.height(),
                                int(image.bytesPerLine()), float(*quality), &encoded)
                : WebPEncodeLosslessBGR(image.constBits(), surface.width(), surface.height(),
                                        int(image.bytesPerLine()), &encoded);
    return takeEncoded(encoded, size);
}

QByteArray encodeTransparentCoverWebp(RgbaRows& cover, std::optional<int> quality)
{
    const int32_t width = cover.width(), height = cover.height();
    // As WebPEncodeLosslessRGBA and WebPEncodeRGBA set up their encoding.
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT,
                          quality ? float(*quality) : LosslessEffort) ||
        !WebPPictureInit(&picture))
        throw std::bad_alloc();
    config.lossless = quality ? 0 : 1;
    picture.use_argb = config.lossless;
    picture.width = width;
    picture.height = height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const std::unique_ptr<WebPPicture, PictureFreer> owned(&picture);

    bool imported = false;
    if (!quality) {
        // Each pixel as a word of alpha, red, green, blue, as libwebp's
        // import of RGBA makes it.
        imported = WebPPictureAlloc(&picture);
        std::vector<uint8_t> rgba(4 * size_t(width));
        for (int32_t y = 0; imported && y < height; ++y) {
            cover.readRow(y, rgba.data());
            uint32_t* argb = picture.argb + size_t(y) * size_t(picture.argb_stride);
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* pixel = rgba.data() + 4 * size_t(x);
                argb[x] = uint32_t(pixel[3]) << 24 | uint32_t(pixel[0]) << 16 |
                          uint32_t(pixel[1]) << 8 | pixel[2];
            }
        }
    } else {
        // libwebp converts the whole image at once, for its alpha.
        const size_t rowBytes = 4 * size_t(width);
        std::unique_ptr<uint8_t[]> rgba(new uint8_t[rowBytes * size_t(height)]);
        for (int32_t y = 0; y < height; ++y)
            cover.readRow(y, rgba.get() + size_t(y) * rowBytes);
        imported = WebPPictureImportRGBA(&picture, rgba.get(), int(rowBytes));
    }
    cover.releaseRows();
    if (!imported || !WebPEncode(&config, &picture)) {
        WebPMemoryWriterClear(&writer);
        throw std::bad_alloc();
    }
    QByteArray bytes(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
    WebPMemoryWriterClear(&writer);
    return bytes;
}

} // namespace quill
