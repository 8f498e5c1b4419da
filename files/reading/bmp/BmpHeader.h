#pragma once

#include "ChannelMasks.h"

#include <cstddef>
#include <cstdint>

namespace quill::bmp {

// Which information header the file carries.
enum class HeaderFamily {
    Os2Core, // 12 bytes: 16-bit sizes, palette entries of 3 bytes
    Os2Info, // 16 to 64 bytes (other than the Windows sizes): OS/2 2.x
    Windows, // 40, 52, 56, 108 or 124 bytes
};

// How the pixel data is stored.
enum class PixelCoding {
    Plain,     // rows of indexed, 16-, 24- or 32-bit pixels (16/32 with the default masks)
    BitFields, // rows of 16- or 32-bit pixels with explicit masks
    Rle8,      // run-length coded 8-bit indices
    Rle4,      // run-length coded 4-bit indices
};

// The validated description of a bitmap file. Every field is within the range
// stated beside it, so the decoders can use them without further checks.
struct BmpHeader {
    HeaderFamily family = HeaderFamily::Windows;
    int32_t width = 0;         // 0 .. INT32_MAX
    int32_t height = 0;        // 0 .. INT32_MAX; the file's sign is in topDown
    bool topDown = false;      // first stored row is the top row; never with RLE
    uint32_t bitsPerPixel = 0; // 1, 2, 4, 8, 16, 24 or 32
    PixelCoding coding = PixelCoding::Plain;
    ChannelMasks masks;             // meaningful for 16 and 32 bits only
    uint32_t paletteOffset = 0;     // file offset of the first palette entry
    uint32_t paletteEntries = 0;    // 0 .. 256, all of them inside the file
    uint32_t paletteEntryBytes = 4; // 3 for Os2Core, 4 otherwise
    uint32_t pixelOffset = 0;       // >= the end of the palette; may lie past the end of the file
};

// Parses and checks the file header, the information header, the bit-field
// masks and the palette's extent. Refuses with Truncated when they run past
// `size`, BadHeader or Unsupported otherwise, and throws "Bitmap of W × H
// pixels is too large" before anything depends on the size. Reads nothing
// past data + size.
BmpHeader parseBmpHeader(const uint8_t* data, size_t size);

} // namespace quill::bmp
