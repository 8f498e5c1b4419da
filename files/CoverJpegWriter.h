#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// The widest and tallest image a JPEG holds.
inline constexpr int32_t MaxJpegSide = 65500;

// The surface as a baseline JPEG at `quality` (1 to 100), encoded in memory
// by libjpeg-turbo. Throws std::bad_alloc when libjpeg runs out of memory.
// ASSUMPTION: the surface has pixels and neither side passes MaxJpegSide.
QByteArray encodeJpeg(const Surface& surface, int quality);

} // namespace quill
