#pragma once

#include <QString>

namespace quill {

// The file's name in `path`: everything after its last '/' or '\', either of
// which separates folders; the whole path when it has neither. The window's
// title line and the proposed cover name both show it.
QString fileNameOf(const QString& path);

// `path` taken from the current folder when it is relative; names are held as
// FileNameBytes.h says, the current folder's too. Repeated '/' and "."
// components go, but ".." stays: after a symbolic link it leads out of the
// link's target, not back to the folder that holds the link, and only the
// system can tell where that is. Where the current folder cannot be named,
// or the whole name would be too long for the system to take at once
// (PATH_MAX), a relative path stays relative: the system still resolves it
// from the current folder. An empty path stays empty.
QString absoluteFilePath(const QString& path);

} // namespace quill
