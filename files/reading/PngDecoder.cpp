#include "PngDecoder.h"

#include "DecodingBudget.h"
#include "Failure.h"
#include "ImageMemory.h"
#include "Messages.h"
#include "PngChunkFilter.h"

#include <QtEndian>
#include <cstring>
#include <memory>
#include <spng.h>

namespace quill {
namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype SignatureBytes = 8;
// The signature, then the header chunk: its length, type, 13 bytes of
// content and its checksum.
constexpr qsizetype HeaderEndsAt = SignatureBytes + 8 + 13 + 4;

// What the chunks that reach libspng may hold in memory, and the largest
// chunk: it sees no ancillary chunk but tRNS (PngChunkFilter), and image data
// is streamed and never kept whole.
constexpr size_t ChunkCacheBytes = size_t(1) << 20;
constexpr size_t MaxChunkBytes = 0x7FFFFFFF;

// Where each of the seven Adam7 passes starts in a row, and its step.
constexpr int32_t PassFirstColumn[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int32_t PassColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// libspng's reader: the file's bytes without its unused chunks.
int readUsedChunks(spng_ctx*, void* filter, void* out, size_t length)
{
    return static_cast<PngChunkFilter*>(filter)->read(out, length) ? 0 : SPNG_IO_EOF;
}

[[noreturn]] void notValid()
{
    throw Failure(msg::bitmapNotValid());
}

// A 16-bit sample to 8 bits, rounded to nearest as Qt rounds it.
uint8_t eightBits(uint16_t sample)
{
    return uint8_t((uint32_t(sample) + 128 - ((uint32_t(sample) + 128) >> 8)) >> 8);
}

// One decoded row of RGBA samples (8 or 16 bits) into the picture's row, at
// the columns `first`, `first + step`, ... that the row holds.
void keyRow(const uint8_t* decoded, bool sixteenBits, int32_t first, int32_t step, int32_t width,
            int32_t y, uint8_t* out, KeyedPixels& keyed)
{
    if (sixteenBits) {
        const auto* in = reinterpret_cast<const uint16_t*>(decoded);
        for (int32_t x = first; x < width; x += step) {
            const uint16_t* pixel = in + 4 * qsizetype(x);
            keyed.put(out, x, y, eightBits(pixel[0]), eightBits(pixel[1]), eightBits(pixel[2]),
                      eightBits(pixel[3]));
        }
        return;
    }
    for (int32_t x = first; x < width; x += step) {
        const uint8_t* pixel = decoded + 4 * qsizetype(x);
        keyed.put(out, x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
    }
}

} // namespace

bool startsAsPng(const QByteArray& data)
{
    return data.startsWith(QByteArray::fromRawData(Signature, SignatureBytes));
}

Surface decodePng(const QByteArray& data, const TransparentColor& transparent,
                  TransparentPixels* marks)
{
    if (data.size() < HeaderEndsAt)
        throw Failure(msg::streamReadError());
    // The size is checked from the header's own bytes, before libspng is
    // asked: its limits would refuse a size without saying which.
    const char* header = data.constData() + SignatureBytes;
    if (std::memcmp(header + 4, "IHDR", 4) != 0)
        notValid();
    const qint64 width = qFromBigEndian<quint32>(header + 8);
    const qint64 height = qFromBigEndian<quint32>(header + 12);
    // A PNG has at least one row of at least one pixel.
    if (width == 0 || height == 0)
        notValid();
    const bool sixteenBits = header[16] == 16;
    const qint64 decodedPixelBytes = sixteenBits ? 8 : 4;
    // libspng keeps the current and the previous scanline and a row of its
    // output; the decoded row is ours.
    checkDecodingMemory(width, height, 4 * decodedPixelBytes * width + (qint64(1) << 20));

    // Made before the context that reads through it, so that it outlives it.
    PngChunkFilter usedChunks(data);
    const Context context(spng_ctx_new(0));
    spng_ctx* png = context.get();
    if (!png)
        throw std::bad_alloc();
    spng_set_image_limits(png, uint32_t(width), uint32_t(height));
    spng_set_chunk_limits(png, MaxChunkBytes, ChunkCacheBytes);
    // Broken checksums of ancillary chunks drop the chunk, as libpng does.
    spng_set_crc_action(png, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    if (spng_set_png_stream(png, readUsedChunks, &usedChunks) != 0)
        notValid();
    spng_ihdr ihdr{};
    if (spng_get_ihdr(png, &ihdr) != 0)
        notValid();
    const int format = sixteenBits ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    const int started =
        spng_decode_image(png, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (started == SPNG_IO_EOF)
        throw Failure(msg::streamReadError());
    if (started != 0)
        notValid();

    const int32_t columns = int32_t(width), rows = int32_t(height);
    QImage picture = newBitmapImage(columns, rows);
    const BackingAhead backing(picture);
    const bool interlaced = ihdr.interlace_method != 0;
    // Rows are visited once each, except in an interlaced picture, where the
    // passes fill each row bit by bit: that one starts black.
    if (interlaced)
        std::memset(picture.bits(), 0, size_t(picture.sizeInBytes()));
    const size_t decodedRowBytes = size_t(decodedPixelBytes * width);
    const std::unique_ptr<uint8_t[]> decoded(new uint8_t[decodedRowBytes]);
    KeyedPixels keyed(transparent, marks, columns, rows);
    int32_t rowsDone = 0;
    int outcome = 0;
    while (outcome == 0) {
        spng_row_info row{};
        outcome = spng_get_row_info(png, &row);
        if (outcome != 0)
            break;
        outcome = spng_decode_row(png, decoded.get(), decodedRowBytes);
        if (outcome != 0 && outcome != SPNG_EOI)
            break;
        const int32_t y = int32_t(row.row_num);
        uint8_t* out = picture.scanLine(y);
        if (interlaced) {
            keyRow(decoded.get(), sixteenBits, PassFirstColumn[row.pass], PassColumnStep[row.pass],
                   columns, y, out, keyed);
        } else {
            keyRow(decoded.get(), sixteenBits, 0, 1, columns, y, out, keyed);
            std::memset(out + 3 * qsizetype(columns), 0,
                        size_t(picture.bytesPerLine() - 3 * qsizetype(columns)));
            rowsDone = y + 1;
        }
    }
    if (outcome != SPNG_EOI && outcome != SPNG_IO_EOF)
        notValid();
    // The last rows can come before the end of their chunk: its checksum is
    // still to be checked. What follows the image data changes no pixel, so
    // only a broken checksum there makes the picture invalid.
    if (outcome == SPNG_EOI && spng_decode_chunks(png) == SPNG_ECHUNK_CRC)
        notValid();
    if (!interlaced && rowsDone < rows)
        std::memset(picture.scanLine(rowsDone), 0,
                    size_t(picture.bytesPerLine()) * size_t(rows - rowsDone));
    return Surface::fromImage(picture);
}

} // namespace quill
