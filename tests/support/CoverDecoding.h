#pragma once

#include "Surface.h"

#include <QByteArray>
#include <QImage>

namespace quill::test {

// A written cover decoded by a reader other than ours: libwebp for a WebP,
// Qt's readers for a BMP, PNG or JPEG. A null surface when it does not decode.
Surface decodedCover(const QByteArray& bytes);

// The same with alpha, as QImage::Format_RGBA8888 (not premultiplied): a
// WebP through libwebp, a PNG through Qt's reader. A null image when it does
// not decode.
QImage decodedTransparentCover(const QByteArray& bytes);

// The mean absolute difference of two surfaces of the same size, over every
// channel of every pixel; -1 when their sizes differ.
double meanDifference(const Surface& a, const Surface& b);

} // namespace quill::test
