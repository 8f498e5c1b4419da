#pragma once

#include "Surface.h"

#include <QIODevice>

namespace quill {

// A PNG holds at least one pixel: throws "A PNG cannot hold a cover of
// W × H pixels" for a cover of width or height 0, before anything is written.
void checkCoverFitsPng(const Surface& cover);

// Writes the cover losslessly as a PNG with the same pixels. Returns false
// when the device takes fewer bytes than it was given.
// ASSUMPTION: the cover has pixels (checkCoverFitsPng).
bool writeCoverPng(QIODevice& device, const Surface& cover);

} // namespace quill
