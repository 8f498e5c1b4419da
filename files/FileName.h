#pragma once

#include <QString>

namespace quill {

// The file's name in `path`: everything after its last '/' or '\', either of
// which separates folders; the whole path when it has neither. The window's
// title line and the proposed cover name both show it.
QString fileNameOf(const QString& path);

// `path` taken from the current folder when it is relative, with "." and ".."
// folded as text (symbolic links are not resolved); names are held as
// FileNameBytes.h says, the current folder's too. An empty path stays empty.
QString absoluteFilePath(const QString& path);

} // namespace quill
