#pragma once

#include "RgbaRows.h"
#include "Surface.h"

#include <QByteArray>
#include <optional>

namespace quill {

// The widest and tallest image a WebP holds.
inline constexpr int32_t MaxWebpSide = 16383;

// The surface as a WebP encoded in memory by libwebp: lossless, with the same
// pixels, when no quality is given, else lossy at `quality` (1 to 100).
// Throws std::bad_alloc when libwebp fails, which with the sizes checked is
// memory running out.
// ASSUMPTION: the surface has pixels and neither side passes MaxWebpSide.
QByteArray encodeCoverWebp(const Surface& surface, std::optional<int> quality);

// The same for a cover with its background taken out, its rows read one at
// a time and released before libwebp encodes them: lossless keeps every
// visible pixel; the colour of one whose alpha is 0 may change, as it shows
// nothing. The bytes are those of libwebp's WebPEncodeLosslessRGBA and
// WebPEncodeRGBA for the whole image, without its 4 bytes a pixel besides
// libwebp's own: lossless rows go straight into libwebp's picture, and a
// lossy picture's whole image is gone before libwebp encodes its converted
// copy.
QByteArray encodeTransparentCoverWebp(RgbaRows& cover, std::optional<int> quality);

} // namespace quill
