#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// Decodes a Windows bitmap file held in memory into a 24-bit surface (blue,
// green, red; alpha dropped; indexed pixels take their palette colour).
//
// Reads Windows (40, 52, 56, 108, 124-byte) and OS/2 (12, 16 to 64-byte)
// information headers; 1, 2, 4, 8, 16, 24 and 32 bits per pixel; plain rows,
// bit-field masks, RLE4 and RLE8; rows bottom-up or top-down.
//
// An empty file gives an empty surface. Otherwise throws Failure with:
// - "Stream read error" when the file ends inside its headers or palette
//   (so every file of 1 to 13 bytes);
// - "Bitmap image is not valid" for anything that is not a bitmap we read:
//   no "BM" signature, a plane count other than 1, header fields out of range
//   or contradicting each other, or a variant such as embedded JPEG or PNG;
// - "Bitmap of W × H pixels is too large" before allocating a picture past
//   the bitmap memory limit.
// Pixel data that ends early, or run-length data that runs out, decodes as
// far as it goes; pixels it does not reach are black. A width or height of 0
// gives an empty surface.
Surface decodeBmp(const QByteArray& data);

} // namespace quill
