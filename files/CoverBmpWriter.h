#pragma once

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

// Writes the cover to `path`, replacing any file there without a question.
// The bytes go to a temporary file in the same folder that replaces the
// target only once everything is written, so a failed save leaves the
// earlier file as it was and no temporary file behind.
// Throws "Cannot create file "%s". %s" (the system's reason with blanks,
// line breaks and dots trimmed from its end) or "Stream write error".
void writeCoverFile(const QString& path, const Surface& cover);

// The system's reason for a failure as it goes into a message: blanks, line
// breaks and dots at its end removed, since the error display adds its own
// closing dot.
QString trimmedSystemReason(QString reason);

} // namespace quill
