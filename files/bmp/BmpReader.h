#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// Decodes a Windows bitmap file held in memory into a 24-bit surface.
// Throws Failure with "Bitmap image is not valid", "Stream read error" or
// "Bitmap of W × H pixels is too large". An empty file gives an empty surface.
Surface decodeBmp(const QByteArray& data);

} // namespace quill
