#pragma once

#include "RgbaRows.h"
#include "Surface.h"

#include <QByteArray>

namespace quill {

// The cover losslessly as an 8-bit truecolour PNG with the same pixels,
// encoded in memory: its size is then known before it is written, and a
// device that refuses bytes is a short write like any other. Every row is
// filtered by its difference from the row above and the whole image is one
// libdeflate stream at a fast level: several times quicker than libpng's
// defaults, the file a little larger. The same cover always gives the same
// bytes. Takes about twice the cover's memory while it works, and each
// thread keeps the filtered rows of covers up to 16 MiB for its next one;
// throws std::bad_alloc when memory cannot be had.
// ASSUMPTION: the cover has pixels (the caller checks the format can hold it).
QByteArray encodeCoverPng(const Surface& cover);

// The same for a cover with its background taken out: an 8-bit truecolour
// PNG with alpha, its rows read one at a time as they are filtered, then
// released.
QByteArray encodeTransparentCoverPng(RgbaRows& cover);

} // namespace quill
