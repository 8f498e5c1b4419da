#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace quill {

// Writes a file so that a failure never destroys what was there: `write`
// fills a temporary file in the same folder, which replaces `path` only once
// everything is written; on failure no temporary file stays behind.
// `write` returns false as soon as the device takes fewer bytes than given.
// Throws "Cannot create file "%s". %s" (the system's reason with blanks, line
// breaks and dots trimmed from its end) or "Stream write error".
void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

// The system's reason for a failure as it goes into a message: blanks, line
// breaks and dots at its end removed, since the error display adds its own
// closing dot.
QString trimmedSystemReason(QString reason);

} // namespace quill
