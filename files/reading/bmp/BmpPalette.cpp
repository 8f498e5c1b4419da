/*
 * Copies the file's palette entries over a table that starts out black. The step is
 * paletteEntryBytes, so the fourth byte of a 4-byte entry is passed over.
 */
#include "BmpPalette.h"

#include <cassert>

namespace quill::bmp {

BmpPalette readPalette(const uint8_t* data, size_t size, const BmpHeader& header)
{
    BmpPalette palette{};
    const uint64_t end =
        uint64_t(header.paletteOffset) + uint64_t(header.paletteEntries) * header.paletteEntryBytes;
    assert(header.paletteEntries <= palette.size() && end <= size);
    // Repeats the assertion's condition for builds with NDEBUG, where a broken precondition gives
    // an all-black table instead of a read out of bounds.
    if (header.paletteEntries > palette.size() || end > size)
        return palette;
    const uint8_t* entry = data + header.paletteOffset;
    for (uint32_t i = 0; i < header.paletteEntries; ++i, entry += header.paletteEntryBytes)
        palette[i] = Bgr{entry[0], entry[1], entry[2]};
    return palette;
}

} // namespace quill::bmp
