#include "WebpDecoder.h"

#include "DecodingBudget.h"
#include "Failure.h"
#include "ImageMemory.h"
#include "LittleEndian.h"
#include "Messages.h"
#include "Surface.h"

#include <algorithm>
#include <cstring>
#include <webp/decode.h>

namespace quill {
namespace {

constexpr qsizetype RiffHeaderBytes = 12;
// The widest and tallest bitstream: 14 bits of a side less one. A still
// picture is its bitstream; an animation's canvas may be larger, its frames not.
constexpr qint64 MaxBitstreamSide = 16384;
constexpr qsizetype ChunkHeaderBytes = 8;
// A lossless bitstream's signature byte and its 32 bits of size, alpha and
// version, before its first transform.
constexpr size_t LosslessHeaderBits = 40;
constexpr int ColorIndexingTransform = 3;
// libwebp's rows of decoded lossless pixels kept apart from its image, each
// as wide as the picture: a cache of 16 and the row above it.
constexpr qint64 LosslessCacheRows = 17;
// What libwebp keeps for each column of a lossy picture (its rows of
// macroblocks, their filter and prediction state), with room to spare, and
// for any picture.
constexpr qint64 LossyBytesPerColumn = 256;
constexpr qint64 DecoderOwnBytes = qint64(1) << 20;

[[noreturn]] void notValid()
{
    throw Failure(msg::bitmapNotValid());
}

// The chunks of a WebP that say what libwebp keeps while it decodes.
struct ImageChunks {
    QByteArray lossless; // VP8L: a lossless picture
    QByteArray alpha;    // ALPH: the alpha of a lossy picture
};

ImageChunks imageChunksOf(const QByteArray& data)
{
    ImageChunks chunks;
    qsizetype at = RiffHeaderBytes;
    while (data.size() - at >= ChunkHeaderBytes) {
        const auto* header = reinterpret_cast<const uint8_t*>(data.constData() + at);
        const qint64 size = bmp::readU32(header + 4);
        const qint64 available = data.size() - at - ChunkHeaderBytes;
        const QByteArray body =
            data.mid(at + ChunkHeaderBytes, qsizetype(std::min(size, available)));
        if (std::memcmp(header, "VP8L", 4) == 0)
            chunks.lossless = body;
        else if (std::memcmp(header, "ALPH", 4) == 0)
            chunks.alpha = body;
        // Chunks are padded to an even size.
        if (size > data.size())
            break;
        at += ChunkHeaderBytes + qsizetype(size + (size & 1));
    }
    return chunks;
}

// The bit at `index` of a lossless bitstream, which is read from the least
// significant bit of each byte up.
int bitAt(const QByteArray& stream, size_t index)
{
    if (index / 8 >= size_t(stream.size()))
        return 0;
    return (uint8_t(stream[qsizetype(index / 8)]) >> (index % 8)) & 1;
}

int bitsAt(const QByteArray& stream, size_t index, int count)
{
    int value = 0;
    for (int bit = 0; bit < count; ++bit)
        value |= bitAt(stream, index + size_t(bit)) << bit;
    return value;
}

// The pixels libwebp packs into each 4-byte word of a lossless image whose
// transforms start at `firstTransformBit`: 8, 4 or 2 when the first is a
// palette of at most 2, 4 or 16 colours; otherwise each pixel takes a word.
int pixelsPerWord(const QByteArray& stream, size_t firstTransformBit)
{
    if (!bitAt(stream, firstTransformBit) ||
        bitsAt(stream, firstTransformBit + 1, 2) != ColorIndexingTransform)
        return 1;
    const int colors = bitsAt(stream, firstTransformBit + 3, 8) + 1;
    return colors <= 2 ? 8 : colors <= 4 ? 4 : colors <= 16 ? 2 : 1;
}

// libwebp's own copy of a lossless image of width x height pixels, packed so,
// with the sub-images of its transforms and entropy codes (each at most a
// sixteenth of its pixels, for at most three of them) and its cache rows.
qint64 losslessImageBytes(qint64 width, qint64 height, int packed)
{
    const qint64 words = (width + packed - 1) / packed * height;
    return 4 * (words + words * 3 / 16 + LosslessCacheRows * width);
}

// What libwebp keeps besides the picture while it decodes a still WebP.
qint64 libwebpBytes(const QByteArray& data, const WebPBitstreamFeatures& features)
{
    const qint64 width = features.width, height = features.height;
    const ImageChunks chunks = imageChunksOf(data);
    if (!chunks.lossless.isEmpty())
        return DecoderOwnBytes +
               losslessImageBytes(width, height,
                                  pixelsPerWord(chunks.lossless, LosslessHeaderBits));
    qint64 bytes = DecoderOwnBytes + LossyBytesPerColumn * width;
    if (!chunks.alpha.isEmpty()) {
        // The alpha plane, and when it is compressed (method 1, the lowest
        // bits of its first byte) a lossless image with no header of its own.
        bytes += width * height;
        if ((uint8_t(chunks.alpha[0]) & 0x03) == 1)
            bytes += losslessImageBytes(width, height, pixelsPerWord(chunks.alpha, 8));
    }
    return bytes;
}

// Ends each row of a 24-bit picture: its padding is zeros, as in every
// decoded picture.
void clearPadding(QImage& picture)
{
    const qsizetype pixelBytes = 3 * qsizetype(picture.width());
    const qsizetype padding = picture.bytesPerLine() - pixelBytes;
    if (padding == 0)
        return;
    for (int32_t y = 0; y < picture.height(); ++y)
        std::memset(picture.scanLine(y) + pixelBytes, 0, size_t(padding));
}

} // namespace

std::optional<QSize> animatedWebpCanvas(const QByteArray& data)
{
    WebPBitstreamFeatures features;
    if (!startsAsWebp(data) ||
        WebPGetFeatures(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                        &features) != VP8_STATUS_OK ||
        !features.has_animation)
        return std::nullopt;
    return QSize(features.width, features.height);
}

qint64 webpAnimationReaderBytes(qint64 width, qint64 height, qint64 fileBytes)
{
    const qint64 frameWidth = std::min(width, MaxBitstreamSide);
    const qint64 frameHeight = std::min(height, MaxBitstreamSide);
    return fileBytes + 4 * frameWidth * frameHeight + DecoderOwnBytes +
           losslessImageBytes(frameWidth, frameHeight, 1);
}

bool startsAsWebp(const QByteArray& data)
{
    return data.size() >= RiffHeaderBytes && data.startsWith("RIFF") &&
           data.mid(8, 4) == QByteArray("WEBP");
}

QImage decodeWebp(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t size = size_t(data.size());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(bytes, size, &config.input) != VP8_STATUS_OK)
        notValid();
    const WebPBitstreamFeatures& features = config.input;
    if (features.has_animation)
        return QImage();
    const int32_t width = features.width, height = features.height;
    const bool alpha = features.has_alpha;
    // A canvas larger than any bitstream holds no still picture: libwebp
    // refuses it once it reads the bitstream.
    if (width > MaxBitstreamSide || height > MaxBitstreamSide)
        notValid();
    checkBitmapSize(width, height);
    // A picture with alpha takes a fourth byte a pixel until it is keyed.
    const qint64 pictureBytes =
        alpha ? 4 * qint64(width) * height - bitmapStorageBytes(width, height) : 0;
    checkDecodingMemory(width, height,
                        std::max<qint64>(pictureBytes, 0) + libwebpBytes(data, features));

    QImage picture =
        alpha ? QImage(width, height, QImage::Format_ARGB32) : newBitmapImage(width, height);
    if (picture.isNull())
        throw Failure(msg::bitmapTooLarge(width, height));
    const BackingAhead backing(picture);
    config.output.colorspace = alpha ? MODE_BGRA : MODE_BGR;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.bits();
    config.output.u.RGBA.stride = int(picture.bytesPerLine());
    config.output.u.RGBA.size = size_t(picture.sizeInBytes());
    const VP8StatusCode decoded = WebPDecode(bytes, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK)
        notValid();
    if (!alpha)
        clearPadding(picture);
    return picture;
}

} // namespace quill
