#pragma once

#include "SafeFileWrite.h"
#include "Surface.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace quill {

// Writes the cover as a 24-bit Windows bitmap: a 14-byte file header, a
// 40-byte information header, no colour table, and the rows bottom-up, each
// padded with zero bytes to a multiple of 4. A cover of width or height 0
// writes nothing. Returns false as soon as the device takes fewer bytes than
// it was given.
bool writeCoverBmp(QIODevice& device, const Surface& cover);

// The same bytes in memory.
QByteArray encodeCoverBmp(const Surface& cover);

// The bitmap as a file's content: its size and writeCoverBmp.
FileContent coverBmpContent(const Surface& cover);

} // namespace quill
