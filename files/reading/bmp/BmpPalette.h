#pragma once

#include "BmpHeader.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill::bmp {

// Blue, green, red: the byte order of a 24-bit row.
struct Bgr {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
};

// The colour table of an indexed bitmap, always 256 entries so that any 8-bit
// index can be looked up without a check. Entries the file does not provide,
// as with a palette shorter than the bit depth allows or an index past the
// end of the palette, are black: the picture stays complete and no colour is
// made up.
using BmpPalette = std::array<Bgr, 256>;

// Reads header.paletteEntries entries (the header has checked they are in the file).
BmpPalette readPalette(const uint8_t* data, size_t size, const BmpHeader& header);

} // namespace quill::bmp
