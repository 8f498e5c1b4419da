#pragma once

#include "Surface.h"

#include <QByteArray>
#include <QImage>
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

// The same for a cover with its background taken out, from an image of
// Format_RGBA8888 (not premultiplied): lossless keeps every visible pixel;
// the colour of one whose alpha is 0 may change, as it shows nothing.
QByteArray encodeTransparentCoverWebp(const QImage& cover, std::optional<int> quality);

} // namespace quill
