#pragma once

#include "Surface.h"

#include <QByteArray>
#include <optional>

namespace quill {

// A file with more scans than this is refused: real progressive files have
// about ten, and every extra scan makes the decoder go over the whole image.
inline constexpr int MaxJpegScans = 100;

// Memory libjpeg may take for one decoding, besides the picture itself.
// Progressive and multi-scan files keep every coefficient of the image while
// the scans come in, 2 bytes a sample (up to 8 bytes a pixel), so a file of a
// few hundred bytes could otherwise claim gigabytes. With this much the
// picture and the decoder stay within 1.2 times the bitmap limit, and
// progressive colour photos of 60 megapixels still open (130 when subsampled).
inline constexpr qint64 MaxJpegWorkBytes = MaxBitmapBytes / 8 * 3;

// The JPEG attempt of opening a picture: decodes a whole JPEG file held in
// memory into a 24-bit surface with libjpeg's default decompression settings
// (full size, accurate integer IDCT, fancy upsampling, block smoothing).
// Data that ends early is completed with an end-of-image marker, so a cut
// file decodes as far as it goes. Grayscale gives blue = green = red;
// CMYK and YCCK are converted to RGB as inverted (Adobe) CMYK.
//
// Returns nothing when the data is not a JPEG that can be decoded; the
// caller then tries the bitmap reader. A JPEG whose pixels would pass the
// bitmap size limit, or whose decoding needs more than MaxJpegWorkBytes,
// throws "Bitmap of W × H pixels is too large" instead.
std::optional<Surface> decodeJpeg(const QByteArray& data);

} // namespace quill
