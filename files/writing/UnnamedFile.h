#pragma once

#include <QByteArray>
#include <sys/types.h>

namespace quill {

// A file made without a name (O_TMPFILE): whatever ends the process, even
// SIGKILL, the system frees it unless it was given a name first.

// Opens a new unnamed file in `folder` for writing, with `mode` as the umask
// allows; -1 with errno set when it cannot. A file system that has no unnamed
// files answers EOPNOTSUPP, EISDIR (a kernel that does not know them) or
// EINVAL: unnamedFilesUnsupported() tells those apart.
int openUnnamedFile(const QByteArray& folder, mode_t mode);
bool unnamedFilesUnsupported(int error);

// Gives the open unnamed file `fd` the name `name`, which must not exist
// (EEXIST otherwise): 0, or the system's error number.
int linkUnnamedFile(int fd, const QByteArray& name);

} // namespace quill
