/*
 * Wraps three steps of a nameless save for Linux: opening the file, sorting the open's error, and
 * linking the descriptor to a name once its bytes are written.
 */
#include "UnnamedFile.h"

#include "Interrupted.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quill {

int openUnnamedFile(const QByteArray& folder, mode_t mode)
{
    // open() fails on an empty path, so the current folder is spelled out.
    const QByteArray name = folder.isEmpty() ? QByteArrayLiteral(".") : folder;
    return ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool unnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int linkUnnamedFile(int fd, const QByteArray& name)
{
    // Linking the descriptor itself needs a privilege (CAP_DAC_READ_SEARCH);
    // its entry in /proc serves everyone else where /proc is mounted.
    if (retriedWhileInterrupted(
            [&] { return ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH); }) == 0)
        return 0;
    // Only these two errors lead to the second try through /proc; any other, EEXIST included, goes
    // straight back.
    if (errno != ENOENT && errno != EPERM)
        return errno;
    const QByteArray entry = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    if (retriedWhileInterrupted([&] {
            return ::linkat(AT_FDCWD, entry.constData(), AT_FDCWD, name.constData(),
                            AT_SYMLINK_FOLLOW);
        }) == 0)
        return 0;
    return errno;
}

} // namespace quill
