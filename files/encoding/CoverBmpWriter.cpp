/*
 * Turns a surface into the bytes of a BMP file, for a device or in memory, through one writer that
 * both paths share. The headers go out first, then the rows, gathered into batches. The size
 * promised with a file's content is computed apart from the writing, so both must count padding
 * and empty covers alike.
 */
#include "CoverBmpWriter.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace quill {
namespace {

constexpr uint32_t HeadersBytes = 14 + 40;
constexpr size_t BatchBytes = size_t(64) << 10;

template <size_t N> void putLE(std::array<uint8_t, HeadersBytes>& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < N; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

bool writeAll(QIODevice& device, const uint8_t* bytes, size_t count)
{
    return device.write(reinterpret_cast<const char*>(bytes), qint64(count)) == qint64(count);
}

// A row's bytes with its padding. The surface keeps its storage under 1 GiB,
// so every size fits 32 bits.
uint32_t paddedRowBytes(const Surface& cover)
{
    // Integer division rounds up to a multiple of 4: 5 pixels take 15 bytes, (15 + 3) / 4 is 4,
    // and the row spans 16.
    return (uint32_t(cover.width()) * 3 + 3) / 4 * 4;
}

bool hasPixels(const Surface& cover)
{
    return cover.width() > 0 && cover.height() > 0;
}

} // namespace

bool writeCoverBmp(QIODevice& device, const Surface& cover)
{
    if (!hasPixels(cover))
        return true;
    const int32_t width = cover.width(), height = cover.height();
    const uint32_t rowBytes = paddedRowBytes(cover);
    const uint32_t imageBytes = rowBytes * uint32_t(height);

    // Starts as zeros, so fields not set below, such as the compression at 30, stay 0.
    std::array<uint8_t, HeadersBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    putLE<4>(header, 2, HeadersBytes + imageBytes);
    putLE<4>(header, 10, HeadersBytes);
    putLE<4>(header, 14, 40);
    putLE<4>(header, 18, uint32_t(width));
    // A positive height means bottom-up rows, which the loop below must match.
    putLE<4>(header, 22, uint32_t(height));
    putLE<2>(header, 26, 1);
    putLE<2>(header, 28, 24);
    putLE<4>(header, 34, imageBytes);
    if (!writeAll(device, header.data(), header.size()))
        return false;

    // Rows go out a batch at a time: one system call per row would cost more
    // than the copying.
    const size_t rowsPerBatch = std::max<size_t>(1, BatchBytes / rowBytes);
    // Only pixel bytes are copied in, so the padding stays zero however often the batch is reused.
    std::vector<uint8_t> batch(rowsPerBatch * rowBytes, 0);
    size_t filled = 0;
    for (int32_t y = height - 1; y >= 0; --y) {
        std::memcpy(batch.data() + filled, cover.rowAddress(y), size_t(width) * 3);
        filled += rowBytes;
        // Row 0 comes last and flushes a batch that may be part full: with 16-byte rows a batch
        // holds 4096, so 5000 rows go out as 4096 and 904.
        if ((filled == batch.size() || y == 0) && !writeAll(device, batch.data(), filled))
            return false;
        if (filled == batch.size())
            filled = 0;
    }
    return true;
}

QByteArray encodeCoverBmp(const Surface& cover)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCoverBmp(buffer, cover);
    return bytes;
}

FileContent coverBmpContent(const Surface& cover)
{
    const qint64 size =
        hasPixels(cover) ? HeadersBytes + qint64(paddedRowBytes(cover)) * cover.height() : 0;
    // The cover is captured by reference and must outlive the content.
    return {size, [&cover](QIODevice& device) { return writeCoverBmp(device, cover); }};
}

} // namespace quill
