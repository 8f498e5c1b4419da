#include "PictureBytes.h"

#include "Failure.h"
#include "FileDescriptor.h"
#include "Messages.h"
#include "SystemReason.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace quill {
namespace {

// Once 14 bytes are in, data that starts neither as a JPEG (FF D8) nor as a
// bitmap ("BM") fails both attempts whatever follows ("Bitmap image is not
// valid"), so the rest need not be read: zeros from a device end at once.
bool cannotBecomeAPicture(const QByteArray& data)
{
    constexpr qsizetype BitmapFileHeaderBytes = 14;
    return data.size() >= BitmapFileHeaderBytes && !data.startsWith("\xFF\xD8") &&
           !data.startsWith("BM");
}

QByteArray readBounded(int fd, qint64 expectedBytes, qint64 maxBytes)
{
    constexpr qint64 Chunk = qint64(1) << 20;
    std::vector<char> chunk(static_cast<size_t>(Chunk));
    QByteArray data;
    while (!cannotBecomeAPicture(data)) {
        const ssize_t got = ::read(fd, chunk.data(), size_t(Chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Failure(msg::streamReadError());
        if (got == 0)
            break;
        if (data.size() + got > maxBytes)
            throw Failure(msg::pictureFileTooLarge(maxBytes));
        // A file of known size that may be a picture fills storage of its own
        // size exactly; one that cannot be never claims it.
        if (data.isEmpty() && !cannotBecomeAPicture(QByteArray::fromRawData(chunk.data(), got)))
            data.reserve(qsizetype(std::clamp(expectedBytes, qint64(got), maxBytes)));
        data.append(chunk.data(), got);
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
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return PathKind::Missing;
    return S_ISREG(named.st_mode) ? PathKind::RegularFile : PathKind::NotRegularFile;
}

QByteArray readPictureBytes(const QString& path)
{
    // Something other than a regular file is refused before it is opened:
    // opening a device can act on it, opening a pipe waits for a writer.
    if (pathKind(path) == PathKind::NotRegularFile)
        cannotOpen(path, QStringLiteral("Not a regular file"));
    const QByteArray name = QFile::encodeName(path);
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
        cannotOpen(path, QStringLiteral("Not a regular file"));
    if (opened.st_size > MaxPictureFileBytes)
        throw Failure(msg::pictureFileTooLarge(MaxPictureFileBytes));
    return readBounded(file.get(), opened.st_size, MaxPictureFileBytes);
}

QByteArray readPictureStream(int fd, qint64 maxBytes)
{
    return readBounded(fd, 0, maxBytes);
}

} // namespace quill
