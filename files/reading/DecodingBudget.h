#pragma once

#include <QtGlobal>

namespace quill {

// What decoding a picture may spend beyond its final 24-bit bitmap: a quarter
// of that bitmap, and this much more for any size.
inline constexpr qint64 DecodingSlackBytes = qint64(64) << 20;

// What decoding a picture whose bitmap takes `bitmapBytes` (bitmapStorageBytes)
// may spend besides it: a quarter of that, and DecodingSlackBytes.
qint64 decodingAllowanceBytes(qint64 bitmapBytes);

// Throws "Bitmap of W × H pixels is too large" when the bitmap of a picture of
// that size passes the bitmap limit (checkBitmapSize), or when a decoder that
// needs `workBytes` besides the bitmap would pass decodingAllowanceBytes.
// Called with the size a file announces, before any pixel is read.
void checkDecodingMemory(qint64 width, qint64 height, qint64 workBytes);

} // namespace quill
