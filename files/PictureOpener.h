#pragma once

#include "Surface.h"

#include <QByteArray>
#include <QString>

namespace quill {

// Decodes a picture file into a 24-bit surface. Every file gets the JPEG
// attempt first, whatever its name; when that fails the file is read as a
// Windows bitmap, whose failure is the one reported. A file of 0 bytes is an
// empty picture. Throws Failure with the message the user sees: "Cannot open
// file "%s". %s", "Stream read error", "Bitmap image is not valid" or
// "Bitmap of W × H pixels is too large".
Surface openPictureFile(const QString& path);

// The same decoding for a file's whole contents already in memory, with the
// same failures except the file's own ("Cannot open file ...").
Surface openPictureBytes(const QByteArray& data);

} // namespace quill
