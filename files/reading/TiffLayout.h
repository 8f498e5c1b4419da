#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace quill {

// What a TIFF announces in its first directory, as libtiff reads it for Qt's
// reader: its size, and the buffers libtiff fills while that reader reads it.
struct TiffLayout {
    qint64 width = 0;
    qint64 height = 0;
    // One strip or tile decoded (all its planes when they are stored apart):
    // libtiff's RGBA interface, which Qt's reader goes through for the
    // pictures it reads in 32 bits a pixel, decodes a whole one at a time
    // into a buffer of its own. A picture in one strip holds all its pixels
    // there, again.
    qint64 decodedStripBytes = 0;
    // The largest strip or tile as the file stores it: libtiff reads one
    // whole before decoding it, whatever the reader.
    qint64 storedStripBytes = 0;
};

// The layout of data that starts as a TIFF (either byte order, classic or
// BigTIFF) and whose first directory libtiff reads; nothing otherwise.
std::optional<TiffLayout> readTiffLayout(const QByteArray& data);

// Sets libtiff's warning and error handlers to none, once for the process:
// libtiff prints its complaints on standard error itself, and Qt's reader
// leaves its handlers as they are. Every look at a TIFF calls it first.
void quietTiffMessages();

} // namespace quill
