#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// A PNG holds at least one pixel: throws "A PNG cannot hold a cover of
// W × H pixels" for a cover of width or height 0, before anything is written.
void checkCoverFitsPng(const Surface& cover);

// The cover losslessly as a PNG with the same pixels, encoded in memory:
// its size is then known before it is written, and a device that refuses
// bytes is a short write like any other instead of an error inside libpng,
// which would print its own message. Throws "Stream write error" when Qt's
// writer fails.
// ASSUMPTION: the cover has pixels (checkCoverFitsPng).
QByteArray encodeCoverPng(const Surface& cover);

} // namespace quill
