#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// The widest and tallest image a JPEG holds.
inline constexpr int32_t MaxJpegSide = 65500;

// How a JPEG keeps its colour: at every pixel (4:4:4), or halved both ways
// (4:2:0), which makes a smaller file but turns fine saturated detail (a
// yellow button's edge, red text) pale.
enum class JpegColorSampling { Full, Halved };

// From this quality up a cover keeps its colour at every pixel: whoever asks
// for so little loss asks for it in the colour too.
inline constexpr int FullColorJpegQuality = 90;

JpegColorSampling jpegColorSamplingFor(int quality);

// The surface as a baseline JPEG at `quality` (1 to 100), encoded in memory
// by libjpeg-turbo, its colour sampled as the quality says
// (jpegColorSamplingFor) or as `sampling` says. Throws std::bad_alloc when
// libjpeg runs out of memory.
// ASSUMPTION: the surface has pixels and neither side passes MaxJpegSide.
QByteArray encodeJpeg(const Surface& surface, int quality);
QByteArray encodeJpeg(const Surface& surface, int quality, JpegColorSampling sampling);

} // namespace quill
