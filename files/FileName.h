#pragma once

#include <QString>

namespace quill {

// The file's name in `path`: everything after its last '/' or '\', either of
// which separates folders; the whole path when it has neither. The window's
// title line and the proposed cover name both show it.
QString fileNameOf(const QString& path);

} // namespace quill
