#include "SafeFileWrite.h"

#include "DescriptorDevice.h"
#include "Failure.h"
#include "FileDescriptor.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "SameFile.h"
#include "SystemReason.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// Writing to a terminal must not make it the process's controlling one.
constexpr int WriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

[[noreturn]] void cannotCreate(const QString& path, int error)
{
    throw Failure(msg::cannotCreateFile(path, systemReason(error)));
}

// The file a path names. Symbolic links are followed, also to a file that
// does not exist yet, so that a replacement takes the place of the file and
// never of the link.
QByteArray fileNamed(const QString& path)
{
    return linkedFileName(fileNameBytes(absoluteFilePath(path)));
}

void writeBody(const FileBody& write, int fd)
{
    DescriptorDevice device(fd);
    if (!write(device))
        throw Failure(msg::streamWriteError());
}

void writeInPlace(FileDescriptor file, const FileBody& write)
{
    writeBody(write, file.get());
    if (!file.close())
        throw Failure(msg::streamWriteError());
}

// A new file beside the one it is to replace, removed again unless it took
// that file's place.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False, with errno set, when the folder takes no new file. A file that
    // replaces another is readable by no one else until it has that one's
    // mode; a new one gets the usual mode for the user's umask.
    bool create(const QByteArray& target, bool replacesAFile)
    {
        const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
        const mode_t mode = replacesAFile ? 0600 : 0666;
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            const QByteArray name =
                folder + ".quillbox-" +
                QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            file_ = FileDescriptor(::open(name.constData(), WriteFlags | O_CREAT | O_EXCL, mode));
            if (file_) {
                name_ = name;
                return true;
            }
            error = errno;
        }
        errno = error;
        return false;
    }

    int fd() const { return file_.get(); }

    // The replaced file's owner, group and mode, as far as the system allows:
    // only a privileged process gives a file away, but a user may keep its
    // group when a member of it. The mode comes last, since a change of owner
    // clears the set-id bits.
    void takeOverAttributes(const struct stat& replaced)
    {
        if (::fchown(fd(), replaced.st_uid, replaced.st_gid) != 0 &&
            ::fchown(fd(), uid_t(-1), replaced.st_gid) != 0) {
            // Owner and group stay ours.
        }
        if (::fchmod(fd(), replaced.st_mode & 07777) != 0) {
            // The mode stays 0600: private, never wider than the replaced file's.
        }
    }

    // Puts the file in the target's place. A file that replaces another is
    // made durable first, so that a crash cannot leave the name with neither
    // the old bytes nor the new; where there was no file, nothing can be lost,
    // and waiting for the disk would cost more than the whole cover.
    bool commit(const QByteArray& target, bool replacesAFile)
    {
        // A file system that cannot sync (EINVAL) has nothing to lose here.
        if (replacesAFile && ::fsync(fd()) != 0 && errno != EINVAL)
            return false;
        if (!file_.close() || ::rename(name_.constData(), target.constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    FileDescriptor file_;
    QByteArray name_;
};

} // namespace

void writeFileSafely(const QString& path, const FileBody& write)
{
    if (path.isEmpty())
        throw Failure(msg::cannotCreateFile(path, QStringLiteral("No file name specified")));
    const QByteArray target = fileNamed(path);

    struct stat existing {};
    if (::stat(target.constData(), &existing) != 0) {
        if (errno != ENOENT)
            cannotCreate(path, errno);
        ReplacementFile created;
        if (!created.create(target, false))
            cannotCreate(path, errno);
        writeBody(write, created.fd());
        if (!created.commit(target, false))
            throw Failure(msg::streamWriteError());
        return;
    }

    if (!S_ISREG(existing.st_mode)) {
        // A device or a pipe takes the bytes as it is: a replacement would put
        // a regular file in the place of the system's device. A pipe waits
        // here for its reader.
        FileDescriptor file(::open(target.constData(), WriteFlags));
        if (!file)
            cannotCreate(path, errno);
        writeInPlace(std::move(file), write);
        return;
    }

    // Whichever way it is written, an existing file must be one that can be
    // emptied; the system says why not.
    FileDescriptor file(::open(target.constData(), WriteFlags));
    if (!file)
        cannotCreate(path, errno);
    ReplacementFile replacement;
    if (existing.st_nlink > 1 || !replacement.create(target, true)) {
        // A replacement would cut the other links off, or cannot be made.
        if (::ftruncate(file.get(), 0) != 0)
            cannotCreate(path, errno);
        writeInPlace(std::move(file), write);
        return;
    }
    file.close();
    replacement.takeOverAttributes(existing);
    writeBody(write, replacement.fd());
    if (!replacement.commit(target, true))
        throw Failure(msg::streamWriteError());
}

void writeToDescriptor(int fd, const FileBody& write)
{
    writeBody(write, fd);
}

} // namespace quill
