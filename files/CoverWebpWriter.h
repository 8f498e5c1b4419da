#pragma once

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

} // namespace quill
