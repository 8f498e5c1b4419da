#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quill {

// How many symbolic links a name may pass through before it is taken as a
// loop, as the system's own bound does.
inline constexpr int MaxLinkHops = 40;

// The file an absolute name stands for once symbolic links are followed, as
// bytes: each link in the chain is replaced by its target (a relative target
// is taken from the link's folder), and each folder on the way is resolved by
// the system where it exists. A dangling link gives the file that writing
// through it would create. After MaxLinkHops links the name reached is
// returned as it is: opening it fails as the loop it is.
QByteArray linkedFileName(const QByteArray& absolutePath);

// What tells two names of one file apart from names of two files: the
// linked name (linkedFileName, of the name taken from the current folder)
// and, for a file that exists, its device and inode, which hard links
// share. Two names are one file when they share a key.
QList<QByteArray> fileIdentityKeys(const QString& path);

} // namespace quill
