#pragma once

#include "FileBytes.h"
#include "Surface.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace quill {

// What a bitmap file spends before its pixels, at the most: the 14-byte file
// header, a 124-byte information header and a palette of 256 entries of 4
// bytes (bit-field masks come only with headers shorter than that).
inline constexpr qint64 MaxBitmapHeaderBytes = 14 + 124 + 256 * 4;

// The largest picture file that is read: no picture within the bitmap limit
// can use more. A bitmap stores at least 3 bytes a pixel, and a bitmap file
// at most 4 (32-bit rows; run-length codes take at most 2), so the pixel data
// of a picture within the limit is at most 4/3 of it. A JPEG has no such hard
// bound, but one this large would take more bytes than its pixels do
// uncompressed. Larger files are refused, not cut short.
inline constexpr qint64 MaxPictureFileBytes = MaxBitmapHeaderBytes + MaxBitmapBytes * 4 / 3;

// Whether data can still be a picture, judged from its first bytes (at
// least 14 of them) before the rest is read.
using PictureStartCheck = DataStartCheck;

// A JPEG (FF D8) or a bitmap ("BM"): data that starts otherwise fails both
// attempts of opening whatever follows ("Bitmap image is not valid").
bool mayStartJpegOrBitmap(const QByteArray& firstBytes);

// Reads a whole picture file into memory through readBoundedFile. Only a
// regular file is read: a pipe or a device could block or never end, and a
// folder holds no picture. Throws "Cannot open file "%s". %s" (the path as given, the system's
// reason or "Not a regular file") when it cannot be opened or is not a regular file, "Picture file
// is too large: ..." for a file over MaxPictureFileBytes, before anything is read, and "Stream read
// error" when reading fails. Data whose first bytes cannot start a picture is not read further.
QByteArray readPictureBytes(const QString& path,
                            const PictureStartCheck& mayStartAPicture = mayStartJpegOrBitmap);

// Reads a picture from a descriptor that is already open, such as standard
// input, up to its end: "Picture file is too large: ..." as soon as it passes
// `maxBytes`, "Stream read error" when reading fails; the same check of the
// first bytes.
QByteArray readPictureStream(int fd, qint64 maxBytes = MaxPictureFileBytes,
                             const PictureStartCheck& mayStartAPicture = mayStartJpegOrBitmap);

} // namespace quill
