#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill::test {

// A written cover decoded by a reader other than ours: libwebp for a WebP,
// Qt's readers for a BMP, PNG or JPEG. A null surface when it does not decode.
Surface decodedCover(const QByteArray& bytes);

// The mean absolute difference of two surfaces of the same size, over every
// channel of every pixel; -1 when their sizes differ.
double meanDifference(const Surface& a, const Surface& b);

} // namespace quill::test
