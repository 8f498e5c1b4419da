#pragma once

#include "BmpCanvas.h"
#include "BmpHeader.h"
#include "BmpPalette.h"

#include <cstddef>
#include <cstdint>

namespace quill::bmp {

// Bytes of one stored row: whole pixels, padded to a multiple of 4 bytes.
uint64_t storedRowBytes(int32_t width, uint32_t bitsPerPixel);

// Decodes rows stored without run-length coding (indexed, 16-, 24- or 32-bit)
// from the `size` bytes at `pixels`. When the data ends early the picture is
// decoded as far as it goes, the last row possibly in part; the rest stays black.
void decodeUncompressedRows(const uint8_t* pixels, size_t size, const BmpHeader& header,
                            const BmpPalette& palette, BmpCanvas& canvas);

} // namespace quill::bmp
