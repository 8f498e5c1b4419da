#pragma once

#include <QByteArray>
#include <cstddef>

namespace quill {

// A PNG file held in memory, read front to back without the ancillary chunks
// that decoding its pixels does not use: every one but tRNS (text, colour
// profiles, Exif, unknown chunks). Those can be bombs of compressed zeros,
// and libspng 0.7 keeps every text or profile chunk it inflates whatever its
// chunk limits say, so it never sees them. The signature, the header chunk,
// the critical chunks and tRNS pass as they are, for libspng to judge, also
// when their length runs past the end; an unused chunk that does ends the
// data, since libspng would allocate the length it claims before reading it.
class PngChunkFilter {
public:
    // ASSUMPTION: `data` outlives the filter.
    explicit PngChunkFilter(const QByteArray& data);

    // Copies the next `length` bytes to `out`; false when fewer are left.
    bool read(void* out, size_t length);

private:
    // Moves past the unused chunks that start where the last kept span ended.
    void skipUnusedChunks();

    const QByteArray& data_;
    qsizetype at_ = 0;
    // Where the span being passed on ends.
    qsizetype keptUntil_;
};

} // namespace quill
