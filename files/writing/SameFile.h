#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quill {

// How many symbolic links a name may pass through before it is taken as a
// loop, as the system's own bound does.
inline constexpr int MaxLinkHops = 40;

// The name that opening `name` ends at once the symbolic links of its last
// component are followed: a link is replaced by its target, a relative target
// joined to the link's folder as it is written. Nothing is folded as text:
// ".." after a link leads out of the link's target, and only the system,
// resolving the name, knows where that is. A dangling link gives the file
// that writing through it would create. A relative name stays relative.
// After MaxLinkHops links the name reached is returned as it is: opening it
// fails as the loop it is.
QByteArray fileBehindLinks(const QByteArray& name);

// The file an absolute name stands for as messages show it: fileBehindLinks,
// with its folder resolved by the system where the folder exists.
QByteArray linkedFileName(const QByteArray& absolutePath);

// What tells two names of one file apart from names of two files:
// - the linked name (linkedFileName, of the name taken from the current
//   folder) and the entry it ends at (the folder's device and inode, and the
//   last component), so that a name spelt another way through links finds it;
// - in a folder that takes names without regard to case (FolderCase.h), the
//   linked name case-folded, so that "PIC.png" finds "pic.png" on a USB stick;
// - for a file that exists, its device and inode, which hard links share.
// Two names are one file when they share a key.
QList<QByteArray> fileIdentityKeys(const QString& path);

// Whether two files' keys share one, which makes them one file.
bool sharesIdentityKey(const QList<QByteArray>& keys, const QList<QByteArray>& others);

// Whether two names are names of one file (fileIdentityKeys).
bool namesOneFile(const QString& path, const QString& other);

// The same keys for the file open on a descriptor, such as standard input or
// output: for a regular file, its device and inode, and the keys of the name
// the system knows it by. Pipes, terminals and devices have none: nothing on
// them can be written over.
QList<QByteArray> descriptorIdentityKeys(int fd);

} // namespace quill
