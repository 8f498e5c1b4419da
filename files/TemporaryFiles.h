#pragma once

#include <QByteArray>
#include <sys/types.h>

// The hidden files (".quillbox-" and a random name) that stand beside a file
// they are about to replace. Each is made, renamed and removed under one
// process-wide lock and listed while it exists, so that a process told to
// end can remove every one (removeTemporaryFilesBeforeExit) and none appears
// after that. Only SIGKILL can leave one behind: the file being renamed at
// that moment.
namespace quill {

// Makes a new hidden file in `folder` (empty for the current folder,
// otherwise ending in '/'), open for writing with `mode` as the umask allows,
// and lists it; its name goes to `name`. -1 with errno set when it cannot.
int createTemporaryFile(const QByteArray& folder, mode_t mode, QByteArray& name);

// Puts the listed file `name` in the place of `target` and forgets it: 0, or
// the system's error number (it stays listed then).
int renameTemporaryFile(const QByteArray& name, const QByteArray& target);

// Puts the open unnamed file `fd` (UnnamedFile.h) in the place of `target`:
// linked to a hidden name in `folder`, then renamed, both under the lock, so
// that the name exists only while it is held. 0, or the system's error number.
int replaceByUnnamedFile(int fd, const QByteArray& folder, const QByteArray& target);

// Removes the listed file and forgets it.
void removeTemporaryFile(const QByteArray& name);

// Removes every listed file and keeps the lock for good, so that no other is
// made or renamed: for a process that is about to end (with _exit) on a
// signal. It takes a lock, so it belongs in a thread that waits for signals,
// never in a signal handler.
void removeTemporaryFilesBeforeExit();

} // namespace quill
