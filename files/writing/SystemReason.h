#pragma once

#include <QString>

namespace quill {

// The system's reason for a failure as it goes into a message: blanks, line
// breaks and dots at its end removed, since the error display adds its own
// closing dot.
QString trimmedSystemReason(QString reason);

// The system's reason for the error number `error` (its strerror text), trimmed.
QString systemReason(int error);

} // namespace quill
