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
// bitmap size limit, or whose decoding would pass the decoding budget
// (checkDecodingMemory), throws "Bitmap of W × H pixels is too large"
// instead, from its headers, before libjpeg allocates anything for the whole
// image. What decoding keeps besides the picture is the rows libjpeg works on
// and, in a file of more than one scan (progressive, or its components in
// scans of their own), every coefficient of the image while the scans come
// in: 128 bytes for each 8 x 8 block of each component, its blocks padded to
// whole MCUs. That is 6 bytes a pixel for a progressive 4:4:4 colour file, 4
// for 4:2:2, 3 for 4:2:0 and 2 for grayscale, against a budget of a quarter
// of the 3-byte bitmap and 64 MiB: such files open up to about 11.8, 19.2,
// 27.7 and 50 megapixels. Files of one scan (baseline) open at any size
// within the bitmap limit.
std::optional<Surface> decodeJpeg(const QByteArray& data);

} // namespace quill
