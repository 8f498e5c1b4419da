#include "CoverPngWriter.h"

#include "ImageMemory.h"

#include <array>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quill {
namespace {

// Level 1 is libdeflate's quickest that still finds repeats; on covers its
// files are within a tenth of libpng's default level.
constexpr int DeflateLevel = 1;

constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t ChunkFrameBytes = 4 + 4 + 4; // length, type, CRC
constexpr size_t HeaderDataBytes = 13;
constexpr uint8_t FilterUp = 2;

// Buffers at most this large stay with their thread for its next cover.
constexpr size_t KeptScratchBytes = size_t(16) << 20;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

// The filtered rows and the compressor, kept by each thread between covers:
// the first touch of fresh memory costs more here than filtering and
// compressing into it, and a run of covers would pay it for every cover.
struct Scratch {
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    std::unique_ptr<uint8_t[]> rows;
    size_t rowsBytes = 0;
};

thread_local Scratch scratch;

libdeflate_compressor& compressor()
{
    if (!scratch.compressor) {
        scratch.compressor.reset(libdeflate_alloc_compressor(DeflateLevel));
        if (!scratch.compressor)
            throw std::bad_alloc();
    }
    return *scratch.compressor;
}

// Room for the filtered rows: the thread's own when they fit the kept size,
// else memory of their own in `large`, advised for huge pages.
uint8_t* filteredRows(size_t bytes, std::unique_ptr<uint8_t[]>& large)
{
    if (bytes > KeptScratchBytes) {
        large.reset(new uint8_t[bytes]);
        adviseHugePages(large.get(), bytes);
        return large.get();
    }
    if (scratch.rowsBytes < bytes) {
        scratch.rows.reset();
        scratch.rowsBytes = 0;
        scratch.rows.reset(new uint8_t[bytes]);
        scratch.rowsBytes = bytes;
    }
    return scratch.rows.get();
}

void putBigEndian(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

// Frames the chunk whose data already sits at `chunk` + 8: its length before
// the type, the CRC of type and data after them. Returns the bytes it spans.
size_t frameChunk(uint8_t* chunk, const char* type, size_t dataBytes)
{
    putBigEndian(chunk, uint32_t(dataBytes));
    std::memcpy(chunk + 4, type, 4);
    putBigEndian(chunk + 8 + dataBytes, uint32_t(libdeflate_crc32(0, chunk + 4, 4 + dataBytes)));
    return ChunkFrameBytes + dataBytes;
}

// The rows as the compressor takes them: each a filter byte, then its bytes
// less those of the row above (row 0 is taken as is, the row above it being
// zeros). `pixelsOfRow(y, out)` puts row y's samples in the file's order.
template <typename PixelsOfRow>
void filterRows(int32_t height, size_t rowSamples, uint8_t* out, PixelsOfRow pixelsOfRow)
{
    std::vector<uint8_t> above(rowSamples, 0), row(rowSamples);
    for (int32_t y = 0; y < height; ++y) {
        pixelsOfRow(y, row.data());
        *out++ = FilterUp;
        for (size_t at = 0; at < rowSamples; ++at)
            *out++ = uint8_t(row[at] - above[at]);
        std::swap(above, row);
    }
}

// A PNG of width × height pixels of `channels` samples each, of PNG colour
// type `colourType`, its rows filtered by `filter(out)`.
template <typename Filter>
QByteArray encodePng(int32_t width, int32_t height, size_t channels, uint8_t colorType,
                     Filter filter)
{
    // A picture stays under 1 GiB, so every size here fits 32 bits.
    const size_t rowBytes = 1 + channels * size_t(width);
    const size_t filteredBytes = rowBytes * size_t(height);
    std::unique_ptr<uint8_t[]> large;
    uint8_t* const filtered = filteredRows(filteredBytes, large);
    filter(filtered);

    libdeflate_compressor& deflate = compressor();
    const size_t bound = libdeflate_zlib_compress_bound(&deflate, filteredBytes);

    const size_t headerAt = Signature.size();
    const size_t dataAt = headerAt + ChunkFrameBytes + HeaderDataBytes;
    QByteArray png(qsizetype(dataAt + ChunkFrameBytes + bound + ChunkFrameBytes),
                   Qt::Uninitialized);
    auto* bytes = reinterpret_cast<uint8_t*>(png.data());
    adviseHugePages(bytes, size_t(png.size()));
    std::memcpy(bytes, Signature.data(), Signature.size());

    uint8_t* header = bytes + headerAt + 8;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    // 8 bits a sample, the colour type, deflate, adaptive filters, no interlacing.
    const std::array<uint8_t, 5> layout = {8, colorType, 0, 0, 0};
    std::memcpy(header + 8, layout.data(), layout.size());
    frameChunk(bytes + headerAt, "IHDR", HeaderDataBytes);

    const size_t compressed =
        libdeflate_zlib_compress(&deflate, filtered, filteredBytes, bytes + dataAt + 8, bound);
    const size_t endAt = dataAt + frameChunk(bytes + dataAt, "IDAT", compressed);
    const size_t end = endAt + frameChunk(bytes + endAt, "IEND", 0);
    png.resize(qsizetype(end));
    return png;
}

constexpr uint8_t Truecolor = 2;
constexpr uint8_t TruecolorWithAlpha = 6;

} // namespace

QByteArray encodeCoverPng(const Surface& cover)
{
    const size_t samples = 3 * size_t(cover.width());
    return encodePng(cover.width(), cover.height(), 3, Truecolor, [&](uint8_t* out) {
        filterRows(cover.height(), samples, out, [&](int32_t y, uint8_t* rgb) {
            // The surface's rows are blue, green, red.
            const uint8_t* bgr = cover.rowAddress(y);
            for (size_t at = 0; at < samples; at += 3) {
                rgb[at] = bgr[at + 2];
                rgb[at + 1] = bgr[at + 1];
                rgb[at + 2] = bgr[at];
            }
        });
    });
}

QByteArray encodeTransparentCoverPng(const QImage& cover)
{
    const size_t samples = 4 * size_t(cover.width());
    return encodePng(cover.width(), cover.height(), 4, TruecolorWithAlpha, [&](uint8_t* out) {
        filterRows(cover.height(), samples, out, [&](int32_t y, uint8_t* rgba) {
            std::memcpy(rgba, cover.constScanLine(y), samples);
        });
    });
}

} // namespace quill
