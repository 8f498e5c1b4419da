#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quill {

// Whether data can still be what the caller reads, judged from its first
// bytes (at least 14 of them) before the rest is read.
using DataStartCheck = std::function<bool(const QByteArray& firstBytes)>;

// Thrown by the bounded reads for data over their bound; each caller says
// what that means to the user.
struct FileTooLarge {};
// Thrown by the bounded reads when reading fails, with the system's error number.
struct FileReadFailed {
    int error;
};

// What a path names, symbolic links followed. Missing also when the system
// cannot look (a folder on the way that may not be searched).
enum class PathKind { Missing, RegularFile, NotRegularFile };
PathKind pathKind(const QString& path);

// Reads a whole file into memory, never more than `maxBytes`. Only a regular
// file is read: a pipe or a device could block or never end, and a folder
// holds nothing to read. Throws Failure "Cannot open file "%s". %s" (the path
// as given, the system's reason or "Not a regular file") when it cannot be
// opened or is not a regular file, FileTooLarge for a file over the bound
// (before anything is read when its size says so) and FileReadFailed when
// reading fails. Data whose first bytes `mayStart` refuses is not read
// further; without a check all of it is read.
QByteArray readBoundedFile(const QString& path, qint64 maxBytes,
                           const DataStartCheck& mayStart = {});

// The same from a descriptor that is already open, such as standard input,
// up to its end.
QByteArray readBoundedStream(int fd, qint64 maxBytes, const DataStartCheck& mayStart = {});

} // namespace quill
