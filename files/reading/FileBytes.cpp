#include "FileBytes.h"

#include "Failure.h"
#include "FileDescriptor.h"
#include "FileNameBytes.h"
#include "ImageMemory.h"
#include "Messages.h"
#include "SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quill {
namespace {

// Once this many bytes are in, the start of the data tells whether it can
// still be what is read.
constexpr qsizetype JudgedFromBytes = 14;

QByteArray readBounded(int fd, qint64 expectedBytes, qint64 maxBytes,
                       const DataStartCheck& mayStart)
{
    // Until the start is judged only a little is read, so that data which
    // can be nothing wanted (zeros from a device) ends at once and never
    // claims storage. Then the bytes go straight into storage of the file's
    // own size, where it is known; once that is full, a probe tells whether
    // there is more before the storage grows.
    constexpr qint64 HeadBytes = 4096;
    constexpr qint64 ChunkBytes = qint64(1) << 20;
    QByteArray data;
    bool judged = false;
    for (;;) {
        if (!judged && (!mayStart || data.size() >= JudgedFromBytes)) {
            if (mayStart && !mayStart(data))
                break;
            judged = true;
            data.reserve(qsizetype(std::clamp(expectedBytes, qint64(data.size()), maxBytes)));
            adviseHugePages(data.data() + data.size(), size_t(data.capacity() - data.size()));
        }
        const qint64 have = data.size();
        const qint64 room = judged ? data.capacity() - have : HeadBytes;
        // One byte past the bound is enough to tell a file that is too large.
        const qint64 bound = maxBytes + 1 - have;
        ssize_t got = 0;
        if (room > 0) {
            const qint64 want = std::min(room, bound);
            data.resize(qsizetype(have + want));
            got = ::read(fd, data.data() + have, size_t(want));
            data.resize(qsizetype(have + std::max<ssize_t>(got, 0)));
        } else {
            char probe[HeadBytes];
            got = ::read(fd, probe, size_t(std::min<qint64>(HeadBytes, bound)));
            if (got > 0) {
                data.reserve(qsizetype(std::min(have + std::max(have, ChunkBytes), maxBytes + 1)));
                data.append(probe, qsizetype(got));
            }
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileReadFailed{errno};
        if (got == 0)
            break;
        if (data.size() > maxBytes)
            throw FileTooLarge{};
    }
    return data;
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason)
{
    throw Failure(msg::cannotOpenFile(path, reason));
}

} // namespace

PathKind pathKind(const QString& path)
{
    struct stat named {};
    if (::stat(fileNameBytes(path).constData(), &named) != 0)
        return PathKind::Missing;
    return S_ISREG(named.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
}

QByteArray readBoundedFile(const QString& path, qint64 maxBytes, const DataStartCheck& mayStart)
{
    // Something other than a regular file is refused before it is opened:
    // opening a device can act on it, opening a pipe waits for a writer.
    if (pathKind(path) == PathKind::NotRegularFile)
        cannotOpen(path, msg::notRegularFile());
    const QByteArray name = fileNameBytes(path);
    // Not waiting, and checked again once open, should the name have changed
    // in between.
    const FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file)
        cannotOpen(path, systemReason(errno));
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        cannotOpen(path, systemReason(errno));
    if (!S_ISREG(opened.st_mode))
        cannotOpen(path, msg::notRegularFile());
    if (opened.st_size > maxBytes)
        throw FileTooLarge{};
    return readBounded(file.get(), opened.st_size, maxBytes, mayStart);
}

QByteArray readBoundedStream(int fd, qint64 maxBytes, const DataStartCheck& mayStart)
{
    return readBounded(fd, 0, maxBytes, mayStart);
}

} // namespace quill
