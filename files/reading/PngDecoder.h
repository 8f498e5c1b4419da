#pragma once

#include "KeyedPixels.h"
#include "Surface.h"

#include <QByteArray>

namespace quill {

// Whether data starts with the eight bytes of the PNG signature.
bool startsAsPng(const QByteArray& data);

// Decodes a whole PNG file held in memory through libspng, row by row
// straight into a 24-bit surface, with the alpha rule of KeyedPixels: alpha
// from an alpha channel or from tRNS (a 16-bit colour key compared at all 16
// bits). 16-bit samples are rounded to 8 bits (v / 257, to nearest). Gamma
// and colour-profile chunks are not applied. Nothing is printed.
//
// Throws Failure with:
// - "Bitmap of W × H pixels is too large" for a size whose bitmap, or whose
//   decoding (checkDecodingMemory), would pass its bounds: from the header
//   alone, before any pixel is read;
// - "Stream read error" when the data ends before the image data starts;
// - "Bitmap image is not valid" for anything else that is no picture libspng
//   decodes (a broken checksum, header or compressed stream).
// Image data that ends early decodes as far as it goes, as a cut JPEG or
// bitmap does: pixels it does not reach are black. `marks`, when given,
// records the pixels that took the transparent colour.
Surface decodePng(const QByteArray& data, const TransparentColor& transparent,
                  TransparentPixels* marks = nullptr);

} // namespace quill
