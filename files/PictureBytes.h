#pragma once

#include <QByteArray>
#include <QString>

namespace quill {

// Files larger than this are refused before anything is read: no picture
// that fits the bitmap size limit needs a file this large.
inline constexpr qint64 MaxPictureFileBytes = qint64(2) << 30;

// Reads the whole picture file into memory.
// Throws "Cannot open file "%s". %s" (full path, the system's reason) when
// the file cannot be opened, "Stream read error" when reading it fails, and
// "Bitmap image is not valid" for a file over MaxPictureFileBytes.
QByteArray readPictureBytes(const QString& path);

} // namespace quill
