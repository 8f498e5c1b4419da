#pragma once

#include "Surface.h"

#include <QByteArray>
#include <optional>

namespace quill {

// A file with more scans than this is refused: real progressive files have
// about ten, and every extra scan makes the decoder go over the whole image.
inline constexpr int MaxJpegScans = 100;

// The JPEG attempt of opening a picture: decodes a whole JPEG file held in
// memory into a 24-bit surface with libjpeg's default decompression settings
// (full size, accurate integer IDCT, fancy upsampling, block smoothing).
// Data that ends early is completed with an end-of-image marker, so a cut
// file decodes as far as it goes. Grayscale gives blue = green = red;
// CMYK and YCCK are converted to RGB as inverted (Adobe) CMYK.
//
// Returns nothing when the data is not a JPEG that can be decoded; the
// caller then tries the bitmap reader. A JPEG whose pixels would pass the
// bitmap size limit throws "Bitmap of W × H pixels is too large" instead.
std::optional<Surface> decodeJpeg(const QByteArray& data);

} // namespace quill
