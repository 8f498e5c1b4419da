#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

namespace quill {

// Fills the device with a file's bytes; false as soon as the device takes
// fewer bytes than given.
using FileBody = std::function<bool(QIODevice&)>;

// Writes a file where the user named it, as a careful desktop tool does:
// - a name that exists and is not a regular file (a device, a pipe) is
//   opened and written as it is, never replaced, so a null device takes the
//   bytes and the system's device stays in place;
// - a regular file with more than one hard link, or one whose folder takes no
//   new file, is emptied and written again in place: every link shows the
//   new bytes, and owner and mode stay;
// - any other regular file, and a new one, is written to a temporary file in
//   the same folder that replaces it only once everything is written; the
//   replaced file's mode, owner and group (as far as the system allows) carry
//   over, and a failed write leaves the earlier file as it was. Only a file
//   that replaces another is synced to the disk before it takes the name.
// An existing regular file that cannot be emptied is refused whichever way
// it would be written, with the system's reason. A symbolic link is followed
// to the file it names.
// Throws "Cannot create file "%s". %s" (the system's reason, trimmed by
// trimmedSystemReason) or "Stream write error".
void writeFileSafely(const QString& path, const FileBody& write);

// Writes to a descriptor that is already open, such as standard output.
// Throws "Stream write error" when it takes fewer bytes than given.
void writeToDescriptor(int fd, const FileBody& write);

} // namespace quill
