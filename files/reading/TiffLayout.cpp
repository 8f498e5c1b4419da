/*
 * Reads the size and buffer needs of a TIFF held in memory from its first directory, without
 * decoding a pixel. readTiffLayout checks the first four bytes, silences libtiff, then opens the
 * data through callbacks that share one MemoryFile as their handle: the caller's bytes and the
 * current position.
 */
#include "TiffLayout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <tiffio.h>

namespace quill {
namespace {

// The file as libtiff reads it: from memory, never written.
struct MemoryFile {
    const QByteArray& data;
    qint64 at = 0;
};

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    // The position may lie past the end after a seek: at 120 of 100 bytes the remainder is -20,
    // clamped to 0. At 90, a request for 16 bytes yields 10.
    const qint64 taken = std::clamp(qint64(file->data.size()) - file->at, qint64(0), qint64(size));
    std::memcpy(out, file->data.constData() + file->at, size_t(taken));
    file->at += taken;
    return tmsize_t(taken);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    // Neither base is negative, so the subtraction below cannot overflow. A negative step cast to
    // the unsigned offset is huge and is refused too.
    const qint64 base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->data.size() : 0;
    // Offsets are unsigned: one past what a qint64 holds is no place in memory.
    if (offset > toff_t(std::numeric_limits<qint64>::max() - base))
        return toff_t(-1);
    file->at = base + qint64(offset);
    return toff_t(file->at);
}

int closeNothing(thandle_t)
{
    // The bytes belong to the caller, so closing releases nothing.
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile*>(handle)->data.size());
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool startsAsTiff(const QByteArray& data)
{
    return data.startsWith(QByteArray("II*\0", 4)) || data.startsWith(QByteArray("II+\0", 4)) ||
           data.startsWith(QByteArray("MM\0*", 4)) || data.startsWith(QByteArray("MM\0+", 4));
}

} // namespace

void quietTiffMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
    });
}

std::optional<TiffLayout> readTiffLayout(const QByteArray& data)
{
    if (!startsAsTiff(data))
        return std::nullopt;
    quietTiffMessages();
    // Declared before the TIFF handle, so it is destroyed after TIFFClose has run.
    MemoryFile file{data};
    // "m": no mapping, as Qt's reader gives libtiff none; its first
    // directory is read with its strips chopped as the reader's is.
    const std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("picture", "rm", &file, readBytes,
                                                                writeNothing, seekTo, closeNothing,
                                                                sizeOf, nullptr, nullptr));
    if (!tiff)
        return std::nullopt;
    TIFF* const t = tiff.get();
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool tiled = TIFFIsTiled(t);
    // libtiff's RGBA interface reads at most four planes.
    const qint64 planes = planar == PLANARCONFIG_SEPARATE ? std::min<qint64>(samples, 4) : 1;
    TiffLayout layout;
    layout.width = width;
    layout.height = height;
    // The cap of 2^40 bytes keeps the product with at most 4 planes at 2^42, well inside a qint64,
    // whatever sizes the tags claim.
    layout.decodedStripBytes =
        qint64(
            std::min<uint64_t>(tiled ? TIFFTileSize64(t) : TIFFStripSize64(t), uint64_t(1) << 40)) *
        planes;
    const uint32_t stored = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    // Keeps the maximum, not the sum. Each claimed count is capped at the file's size: 5000 bytes
    // claimed in a 1000-byte file count as 1000.
    for (uint32_t i = 0; i < stored; ++i)
        layout.storedStripBytes = std::max(
            layout.storedStripBytes,
            qint64(std::min<uint64_t>(TIFFGetStrileByteCount(t, i), uint64_t(data.size()))));
    return layout;
}

} // namespace quill
