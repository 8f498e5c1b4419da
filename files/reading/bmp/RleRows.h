#pragma once

#include "BmpCanvas.h"
#include "BmpPalette.h"

#include <cstddef>
#include <cstdint>

namespace quill::bmp {

// Decodes run-length coded 4- or 8-bit indices (`bitsPerPixel` 4 or 8) from
// the `size` bytes at `codes` into a bottom-up canvas.
//
// Hostile data is tamed, not refused: pixels of a run or an absolute run that
// fall past the end of the row are dropped (the row does not wrap), a delta
// that moves past the right edge leaves the rest of that row untouched, and
// decoding stops at the end-of-bitmap code, when a move reaches past the last
// row, or when the data runs out. Pixels never reached stay black. Every code
// consumes input and writes at most 255 pixels, so the work is bounded by the
// input plus the picture.
void decodeRleRows(const uint8_t* codes, size_t size, uint32_t bitsPerPixel,
                   const BmpPalette& palette, BmpCanvas& canvas);

} // namespace quill::bmp
