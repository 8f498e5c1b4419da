#include "CoverPngWriter.h"

#include "ImageMemory.h"

#include <array>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quill {
namespace {

// Rows are compressed by ISA-L's level 1: on photographs it is about four
// times as quick as libdeflate's quickest level, and its files are as small.
// On rows it squeezes below a quarter of their size (gradients, flat
// screenshots) its files grow to half as large again as libpng's, so those
// are compressed again by libdeflate's level 6, and the smaller kept: on such
// rows that level takes no longer than its quickest does on photographs.
constexpr uint32_t FastDeflateLevel = 1;
constexpr int CloseDeflateLevel = 6;
constexpr size_t WellCompressedShare = 4;

constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t ChunkFrameBytes = 4 + 4 + 4; // length, type, CRC
constexpr size_t HeaderDataBytes = 13;
constexpr uint8_t FilterSub = 1;
constexpr uint8_t FilterUp = 2;

// Buffers at most this large stay with their thread for its next cover.
constexpr size_t KeptScratchBytes = size_t(16) << 20;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

// The filtered rows and the compressors, kept by each thread between covers:
// the first touch of fresh memory costs more here than filtering and
// compressing into it, and a run of covers would pay it for every cover.
struct Scratch {
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> closeCompressor;
    std::unique_ptr<isal_zstream> fastStream;
    std::unique_ptr<uint8_t[]> fastLevelBuffer;
    std::unique_ptr<uint8_t[]> rows;
    size_t rowsBytes = 0;
    std::unique_ptr<uint8_t[]> recompressed;
    size_t recompressedBytes = 0;
};

thread_local Scratch scratch;

libdeflate_compressor& closeCompressor()
{
    if (!scratch.closeCompressor) {
        scratch.closeCompressor.reset(libdeflate_alloc_compressor(CloseDeflateLevel));
        if (!scratch.closeCompressor)
            throw std::bad_alloc();
    }
    return *scratch.closeCompressor;
}

// A fresh one-shot stream of the fast level that writes a zlib stream.
isal_zstream& fastStream()
{
    if (!scratch.fastStream) {
        scratch.fastStream = std::make_unique<isal_zstream>();
        scratch.fastLevelBuffer = std::make_unique<uint8_t[]>(ISAL_DEF_LVL1_DEFAULT);
    }
    isal_zstream& stream = *scratch.fastStream;
    isal_deflate_stateless_init(&stream);
    stream.level = FastDeflateLevel;
    stream.level_buf = scratch.fastLevelBuffer.get();
    stream.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
    stream.gzip_flag = IGZIP_ZLIB;
    stream.end_of_stream = 1;
    stream.flush = NO_FLUSH;
    return stream;
}

// Room for `bytes` in the thread's buffer `kept` when they fit the kept size,
// else in memory of their own in `large`, advised for huge pages.
uint8_t* scratchRoom(std::unique_ptr<uint8_t[]>& kept, size_t& keptBytes, size_t bytes,
                     std::unique_ptr<uint8_t[]>& large)
{
    if (bytes > KeptScratchBytes) {
        large.reset(new uint8_t[bytes]);
        adviseHugePages(large.get(), bytes);
        return large.get();
    }
    if (keptBytes < bytes) {
        kept.reset();
        keptBytes = 0;
        kept.reset(new uint8_t[bytes]);
        keptBytes = bytes;
    }
    return kept.get();
}

// Compresses `bytes` of filtered rows into a zlib stream at `out`, which has
// room for libdeflate's bound; returns the stream's size.
size_t compressRows(uint8_t* rows, size_t bytes, uint8_t* out, size_t room)
{
    isal_zstream& stream = fastStream();
    stream.next_in = rows;
    stream.avail_in = uint32_t(bytes);
    stream.next_out = out;
    stream.avail_out = uint32_t(room);
    // Stored blocks bound what it writes, as they bound libdeflate's; should
    // it still fail, libdeflate is the one that cannot.
    const size_t fast =
        isal_deflate_stateless(&stream) == COMP_OK ? size_t(stream.total_out) : size_t(0);
    if (fast == 0)
        return libdeflate_zlib_compress(&closeCompressor(), rows, bytes, out, room);
    if (fast >= bytes / WellCompressedShare)
        return fast;
    // Accepted only when smaller: libdeflate gives up once its room is full.
    std::unique_ptr<uint8_t[]> large;
    uint8_t* closeOut =
        scratchRoom(scratch.recompressed, scratch.recompressedBytes, fast - 1, large);
    const size_t close =
        libdeflate_zlib_compress(&closeCompressor(), rows, bytes, closeOut, fast - 1);
    if (close == 0)
        return fast;
    std::memcpy(out, closeOut, close);
    return close;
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

// The size of a filtered byte as libpng weighs it: its distance from zero
// as a signed byte.
uint32_t residualSize(uint8_t residual)
{
    return residual < 128 ? residual : 256u - residual;
}

// The rows as the compressor takes them: each a filter byte, then its bytes
// less those of the row above (Up) or of the pixel to the left (Sub),
// whichever leaves the smaller residuals. Up suits photographs; Sub the
// cover's plain rows and horizontal ramps. Row 0 is taken against a row of
// zeros, as is the left of each row's first pixel. `pixelsOfRow(y, out)` puts
// row y's samples, `pixelBytes` to a pixel, in the file's order.
template <typename PixelsOfRow>
void filterRows(int32_t height, size_t rowSamples, size_t pixelBytes, uint8_t* out,
                PixelsOfRow pixelsOfRow)
{
    std::vector<uint8_t> above(rowSamples, 0), row(rowSamples), sub(rowSamples);
    for (int32_t y = 0; y < height; ++y) {
        pixelsOfRow(y, row.data());
        uint8_t* const up = out + 1;
        uint64_t upSize = 0, subSize = 0;
        for (size_t at = 0; at < rowSamples; ++at) {
            up[at] = uint8_t(row[at] - above[at]);
            upSize += residualSize(up[at]);
        }
        for (size_t at = 0; at < rowSamples; ++at) {
            sub[at] = uint8_t(row[at] - (at < pixelBytes ? 0 : row[at - pixelBytes]));
            subSize += residualSize(sub[at]);
        }
        if (subSize < upSize) {
            *out = FilterSub;
            std::memcpy(up, sub.data(), rowSamples);
        } else {
            *out = FilterUp;
        }
        out += 1 + rowSamples;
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
    uint8_t* const filtered = scratchRoom(scratch.rows, scratch.rowsBytes, filteredBytes, large);
    filter(filtered);

    const size_t bound = libdeflate_zlib_compress_bound(&closeCompressor(), filteredBytes);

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

    const size_t compressed = compressRows(filtered, filteredBytes, bytes + dataAt + 8, bound);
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
        filterRows(cover.height(), samples, 3, out, [&](int32_t y, uint8_t* rgb) {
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

QByteArray encodeTransparentCoverPng(RgbaRows& cover)
{
    const size_t samples = 4 * size_t(cover.width());
    return encodePng(cover.width(), cover.height(), 4, TruecolorWithAlpha, [&](uint8_t* out) {
        filterRows(cover.height(), samples, 4, out,
                   [&](int32_t y, uint8_t* rgba) { cover.readRow(y, rgba); });
        cover.releaseRows();
    });
}

} // namespace quill
