#include "SafeFileWrite.h"

#include "DescriptorDevice.h"
#include "Failure.h"
#include "FileDescriptor.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "SameFile.h"
#include "SystemReason.h"
#include "TemporaryFiles.h"
#include "UnnamedFile.h"

#include <cerrno>
#include <climits>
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

[[noreturn]] void cannotWrite(const QString& path, int error)
{
    throw Failure(msg::cannotWriteFile(path, systemReason(error)));
}

// The folder part of a name, with its last '/'; empty for a bare name.
QByteArray folderOf(const QByteArray& name)
{
    return name.left(name.lastIndexOf('/') + 1);
}

// The file a path names. Symbolic links are followed, also to a file that
// does not exist yet, so that a replacement takes the place of the file and
// never of the link.
QByteArray fileNamed(const QString& path)
{
    return linkedFileName(fileNameBytes(absoluteFilePath(path)));
}

// 0 when the device took every byte, else the system's error number.
int writeBody(const FileBody& write, int fd)
{
    DescriptorDevice device(fd);
    if (write(device))
        return 0;
    return device.error() != 0 ? device.error() : EIO;
}

// A device or a pipe takes the bytes as it is.
void writeToDevice(FileDescriptor file, const QString& path, const FileContent& content)
{
    if (const int error = writeBody(content.write, file.get()))
        cannotWrite(path, error);
    if (!file.close())
        cannotWrite(path, errno);
}

bool folderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Writes over a regular file's own bytes, for a file that must stay the same
// file. The room for the new bytes is reserved first: a full disk then fails
// before any earlier byte changes. A file system that cannot reserve room is
// written all the same.
void writeInPlace(FileDescriptor file, const QString& path, const FileContent& content,
                  off_t earlierSize)
{
    // A reservation makes the file longer, with zeros; when nothing of the
    // new bytes was written, the file goes back to its earlier length.
    const auto untouched = [&](int error) {
        struct stat now {};
        if (::fstat(file.get(), &now) == 0 && now.st_size > earlierSize &&
            ::ftruncate(file.get(), earlierSize) != 0) {
            // Zeros past the earlier end stay; the earlier bytes are whole.
        }
        cannotWrite(path, error);
    };
    if (content.size > 0 && ::fallocate(file.get(), 0, 0, off_t(content.size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        untouched(errno);
    const auto contentLost = [&](int error) {
        throw Failure(msg::cannotWriteFileContentLost(path, systemReason(error)));
    };
    if (const int error = writeBody(content.write, file.get())) {
        if (::lseek(file.get(), 0, SEEK_CUR) == 0)
            untouched(error);
        contentLost(error);
    }
    // No byte of a longer earlier file may stay behind the new ones.
    const off_t end = ::lseek(file.get(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(file.get(), end) != 0 || !file.close())
        contentLost(errno);
}

// A file that takes the target's name only once it is whole, made in the
// target's folder: unnamed where the file system allows, a listed hidden file
// elsewhere, which goes again unless it took the name.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString& path) : path_(path) {}
    ~ReplacementFile()
    {
        if (!hiddenName_.isEmpty())
            removeTemporaryFile(hiddenName_);
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // 0, or the system's error number. A file that replaces another is
    // readable by no one else until it has that one's mode; a new one gets
    // the usual mode for the user's umask.
    int create(const QByteArray& folder, bool replacesAFile)
    {
        const mode_t mode = replacesAFile ? 0600 : 0666;
        file_ = FileDescriptor(openUnnamedFile(folder, mode));
        if (file_)
            return 0;
        if (!unnamedFilesUnsupported(errno))
            return errno;
        file_ = FileDescriptor(createTemporaryFile(folder, mode, hiddenName_));
        return file_ ? 0 : errno;
    }

    // The replaced file's owner, group and mode, as far as the system allows:
    // only a privileged process gives a file away, but a user may keep its
    // group when a member of it. The mode comes last, since a change of owner
    // clears the set-id bits.
    void takeOverAttributes(const struct stat& replaced)
    {
        if (::fchown(file_.get(), replaced.st_uid, replaced.st_gid) != 0 &&
            ::fchown(file_.get(), uid_t(-1), replaced.st_gid) != 0) {
            // Owner and group stay ours.
        }
        if (::fchmod(file_.get(), replaced.st_mode & 07777) != 0) {
            // The mode stays 0600: private, never wider than the replaced file's.
        }
    }

    void write(const FileContent& content)
    {
        if (const int error = writeBody(content.write, file_.get()))
            cannotWrite(path_, error);
    }

    // Puts the file in the target's place. A file that replaces another is
    // made durable first, so that a crash cannot leave the name with neither
    // the old bytes nor the new; where there was no file, nothing can be lost,
    // and waiting for the disk would cost more than the whole cover.
    void commit(const QByteArray& target, const QByteArray& folder, bool replacesAFile)
    {
        // A file system that cannot sync (EINVAL) has nothing to lose here.
        if (replacesAFile && ::fsync(file_.get()) != 0 && errno != EINVAL)
            cannotWrite(path_, errno);
        if (!hiddenName_.isEmpty()) {
            if (!file_.close())
                cannotWrite(path_, errno);
            if (const int error = renameTemporaryFile(hiddenName_, target))
                cannotCreate(path_, error);
            hiddenName_.clear();
            return;
        }
        if (replacesAFile) {
            if (const int error = replaceByUnnamedFile(file_.get(), folder, target))
                cannotCreate(path_, error);
        } else if (const int error = linkUnnamedFile(file_.get(), target)) {
            cannotCreate(path_, error);
        }
        if (!file_.close()) {
            const int error = errno;
            if (!replacesAFile)
                ::unlink(target.constData());
            cannotWrite(path_, error);
        }
    }

private:
    const QString path_;
    FileDescriptor file_;
    QByteArray hiddenName_;
};

} // namespace

FileContent contentOfBytes(const QByteArray& bytes)
{
    return {bytes.size(),
            [bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }};
}

void writeFileSafely(const QString& path, const FileContent& content)
{
    if (path.isEmpty())
        throw Failure(msg::cannotCreateFile(path, QStringLiteral("No file name specified")));
    const QByteArray target = fileNamed(path);
    const QByteArray folder = folderOf(target);

    struct stat existing {};
    if (::stat(target.constData(), &existing) != 0) {
        if (errno != ENOENT)
            cannotCreate(path, errno);
        ReplacementFile created(path);
        if (const int error = created.create(folder, false))
            cannotCreate(path, error);
        created.write(content);
        created.commit(target, folder, false);
        return;
    }

    if (!S_ISREG(existing.st_mode)) {
        // A device or a pipe takes the bytes as it is: a replacement would put
        // a regular file in the place of the system's device. A pipe waits
        // here for its reader.
        FileDescriptor file(::open(target.constData(), WriteFlags));
        if (!file)
            cannotCreate(path, errno);
        writeToDevice(std::move(file), path, content);
        return;
    }

    // Whichever way it is written, an existing file must be one that can be
    // written; the system says why not.
    FileDescriptor file(::open(target.constData(), WriteFlags));
    if (!file)
        cannotCreate(path, errno);
    if (existing.st_nlink > 1) {
        // A replacement would cut the other links off.
        writeInPlace(std::move(file), path, content, existing.st_size);
        return;
    }
    ReplacementFile replacement(path);
    if (const int error = replacement.create(folder, true)) {
        // Only a folder that takes no new file is a reason to write in place;
        // any other failure (a full disk, a quota) would also stop that write
        // part-way through the earlier bytes.
        if (!folderRefusesNewFiles(error))
            cannotCreate(path, error);
        writeInPlace(std::move(file), path, content, existing.st_size);
        return;
    }
    file.close();
    replacement.takeOverAttributes(existing);
    replacement.write(content);
    replacement.commit(target, folder, true);
}

void writeToDescriptor(int fd, const FileBody& write)
{
    if (writeBody(write, fd) != 0)
        throw Failure(msg::streamWriteError());
}

} // namespace quill
