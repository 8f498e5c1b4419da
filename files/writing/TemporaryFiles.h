#pragma once

#include <QByteArray>
#include <sys/types.h>

// The hidden files (".quillbox-", the process's number, a random name) that
// stand beside a file they are about to replace. Each is made, renamed and
// removed under one process-wide lock and listed while it exists, so that a
// process told to end can remove every one (removeTemporaryFilesBeforeExit)
// and none appears after that. Only SIGKILL (or a crash) can leave one
// behind: the file being renamed at that moment, or where the file system
// has no unnamed files, any being written. The next run that writes into
// that folder removes it (removeLeftoverTemporaryFiles).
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

// Removes the hidden files in `folder` (as for createTemporaryFile) that
// processes which no longer run left there, as far as they are ours to
// remove: regular files of this user. Each folder is looked through once a
// run.
void removeLeftoverTemporaryFiles(const QByteArray& folder);

// The stretch of a save in which a file takes its name (any name, a new
// file's too) or is written in place, and whoever waits for it is told. Once the process is told to
// end, removeTemporaryFilesBeforeExit waits for every one under way and lets
// no other begin (a thread that tries waits for good), so that what a run
// reports then counts exactly the files that took their names.
// ASSUMPTION: a thread holds at most one at a time.
class NamingWindow {
public:
    NamingWindow();
    ~NamingWindow();
    NamingWindow(const NamingWindow&) = delete;
    NamingWindow& operator=(const NamingWindow&) = delete;
};

// Waits for the naming windows under way to end and opens no other, then
// removes every listed file and keeps the lock for good, so that no file is
// made, renamed, named or written in place any more: for a process that is about to end (with
// _exit) on a signal. It takes locks, so it belongs in a thread that waits
// for signals, never in a signal handler.
void removeTemporaryFilesBeforeExit();

} // namespace quill
