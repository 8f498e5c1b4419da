#pragma once

#include "Surface.h"

#include <QByteArray>
#include <QString>

namespace quill {

// Decodes a picture file into a 24-bit surface; the one way every caller
// opens a picture. Only a regular file is read, and no more of it than any
// picture within the bitmap limit could use (readPictureBytes). Every file
// gets the JPEG attempt first, whatever its name; when that fails the file
// is read as a Windows bitmap, whose failure is the one reported. A file of
// 0 bytes is an empty picture. Throws Failure with the message the user sees:
// "Cannot open file "%s". %s" (also "... Not a regular file"), "Picture file
// is too large: ...", "Stream read error", "Bitmap image is not valid" or
// "Bitmap of W × H pixels is too large".
Surface openPictureFile(const QString& path);

// The same for a picture read from an open descriptor such as standard
// input, with the same bound (readPictureStream).
Surface openPictureStream(int fd);

// The same decoding for a file's whole contents already in memory, with the
// same failures except the reading ones.
Surface openPictureBytes(const QByteArray& data);

} // namespace quill
