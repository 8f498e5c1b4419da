#pragma once

#include "SafeFileWrite.h"
#include "Surface.h"

#include <QString>

namespace quill {

// The formats a cover is written in.
enum class CoverFormat { Bmp, Png };

// The format a cover's file name asks for: PNG for a name ending in ".png",
// in any letter case; the 24-bit BMP for every other name.
CoverFormat coverFormatForName(const QString& name);

// The cover as a file's content in `format`. A PNG of a cover with no pixels
// throws before anything is written (checkCoverFitsPng).
FileContent coverContent(const Surface& cover, CoverFormat format);

// Writes the cover to `path` in the format its name asks for, through
// writeFileSafely: an existing file is replaced (or, where it must be,
// written again in place), and a device or pipe is written as it is.
void writeCoverFile(const QString& path, const Surface& cover);

} // namespace quill
