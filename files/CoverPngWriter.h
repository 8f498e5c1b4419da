#pragma once

#include "Surface.h"

#include <QString>

namespace quill {

// Writes the cover losslessly as a PNG with the same pixels, through
// writeFileSafely. A cover of width or height 0 writes an empty file, as the
// BMP writer does.
void writeCoverPng(const QString& path, const Surface& cover);

} // namespace quill
