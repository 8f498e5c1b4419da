#include "SafeFileWrite.h"

#include "DescriptorDevice.h"
#include "ExtendedAttributes.h"
#include "Failure.h"
#include "FileDescriptor.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "ReplacementFile.h"
#include "SameFile.h"
#include "SaveFailures.h"
#include "SystemReason.h"
#include "TemporaryFiles.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

// Writing to a terminal must not make it the process's controlling one.
constexpr int WriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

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
    return fileBehindLinks(fileNameBytes(absoluteFilePath(path)));
}

// A device or a pipe takes the bytes as it is.
void writeToDevice(FileDescriptor file, const QString& path, const FileContent& content)
{
    if (const int error = writeThroughDevice(file.get(), content.write))
        failToWrite(path, error);
    if (!file.close())
        failToWrite(path, errno);
}

bool folderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Where a batch takes a replacement that is written but not yet durable.
struct HandOver {
    ReplacementBatch& batch;
    ReplacementBatch::Outcome outcome;
};

// A file written here: the hand-over's outcome, if any, is told so.
void tellWritten(HandOver* handOver)
{
    if (handOver != nullptr)
        handOver->outcome(std::nullopt);
}

// How long a save waits for another writer of the same file in place.
constexpr auto InPlaceLockWait = std::chrono::seconds(10);
constexpr auto InPlaceLockPoll = std::chrono::milliseconds(20);

// Writers of one file in place take turns: two of them, saving through two
// names of the file, would otherwise leave a mixture of both covers. The
// lock is advisory (flock), so it binds our own saves; a file system without
// locks is written without one.
void lockForWritingInPlace(int fd, const QString& path)
{
    const auto deadline = std::chrono::steady_clock::now() + InPlaceLockWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw Failure(msg::cannotWriteFile(path, msg::fileLockedByAnotherWriter()));
        std::this_thread::sleep_for(InPlaceLockPoll);
    }
}

// Writes over a regular file's own bytes, for a file that must stay the same
// file. The room for the new bytes is reserved first: a full disk then fails
// before any earlier byte changes. A file system that cannot reserve room is
// written all the same. Once the lock is had, the write and its telling are
// one naming window: the process does not end on a signal before the file is
// whole, so that no signal leaves it half old and half new.
void writeInPlace(FileDescriptor file, const QString& path, const FileContent& content,
                  HandOver* handOver)
{
    lockForWritingInPlace(file.get(), path);
    {
        const NamingWindow writing;
        struct stat earlier {};
        if (::fstat(file.get(), &earlier) != 0)
            failToWrite(path, errno);
        // A reservation makes the file longer, with zeros; when nothing of
        // the new bytes was written, the file goes back to its earlier length.
        const auto untouched = [&](int error) {
            struct stat now {};
            if (::fstat(file.get(), &now) == 0 && now.st_size > earlier.st_size &&
                ::ftruncate(file.get(), earlier.st_size) != 0) {
                // Zeros past the earlier end stay; the earlier bytes are whole.
            }
            failToWrite(path, error);
        };
        if (content.size > 0 && ::fallocate(file.get(), 0, 0, off_t(content.size)) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS)
            untouched(errno);
        const auto contentLost = [&](int error) {
            throw Failure(msg::cannotWriteFileContentLost(path, systemReason(error)));
        };
        if (const int error = writeThroughDevice(file.get(), content.write)) {
            if (::lseek(file.get(), 0, SEEK_CUR) == 0)
                untouched(error);
            contentLost(error);
        }
        // No byte of a longer earlier file may stay behind the new ones.
        const off_t end = ::lseek(file.get(), 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(file.get(), end) != 0 || !file.close())
            contentLost(errno);
        tellWritten(handOver);
    }
}

} // namespace

FileContent contentOfBytes(const QByteArray& bytes)
{
    return {bytes.size(),
            [bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }};
}

namespace {

// Writes the file as writeFileSafely says; with a hand-over, a replacement
// goes to the batch once written. Returns the save's notes.
SaveNotes saveFile(const QString& path, const FileContent& content, HandOver* handOver)
{
    if (path.isEmpty())
        throw Failure(msg::cannotCreateFile(path, msg::noFileNameGiven()));
    const QByteArray target = fileNamed(path);
    const QByteArray folder = folderOf(target);

    struct stat existing {};
    if (::stat(target.constData(), &existing) != 0) {
        if (errno != ENOENT)
            failToCreate(path, errno);
        // Where there was no file nothing can be lost, and waiting for the
        // disk would cost more than the whole cover: no sync.
        ReplacementFile created(path, target, folder, false);
        if (const int error = created.create())
            failToCreate(path, error);
        created.write(content);
        const NamingWindow naming;
        created.takeName();
        tellWritten(handOver);
        return {};
    }

    if (!S_ISREG(existing.st_mode)) {
        // A device or a pipe takes the bytes as it is: a replacement would put
        // a regular file in the place of the system's device. A pipe waits
        // here for its reader.
        FileDescriptor file(::open(target.constData(), WriteFlags));
        if (!file)
            failToCreate(path, errno);
        writeToDevice(std::move(file), path, content);
        tellWritten(handOver);
        return {};
    }

    // Whichever way it is written, an existing file must be one that can be
    // written; the system says why not.
    FileDescriptor file(::open(target.constData(), WriteFlags));
    if (!file)
        failToCreate(path, errno);
    if (existing.st_nlink > 1) {
        // A replacement would cut the other links off.
        writeInPlace(std::move(file), path, content, handOver);
        return {};
    }
    auto replacement = std::make_unique<ReplacementFile>(path, target, folder, true);
    if (const int error = replacement->create()) {
        // Only a folder that takes no new file is a reason to write in place;
        // any other failure (a full disk, a quota) would also stop that write
        // part-way through the earlier bytes.
        if (!folderRefusesNewFiles(error))
            failToCreate(path, error);
        writeInPlace(std::move(file), path, content, handOver);
        return {};
    }
    replacement->takeOverAttributes(existing);
    replacement->write(content);
    // Taken over once the bytes are written: writing clears some of them
    // (file capabilities).
    SaveNotes notes;
    const QStringList lost = copyExtendedAttributes(file.get(), replacement->descriptor());
    if (!lost.isEmpty())
        notes << msg::extendedAttributesNotKept(path, lost.join(QStringLiteral(", ")));
    file.close();
    if (handOver != nullptr) {
        handOver->batch.add(std::move(replacement), std::move(handOver->outcome));
        return notes;
    }
    replacement->makeDurable();
    const NamingWindow naming;
    replacement->takeName();
    return notes;
}

} // namespace

SaveNotes writeFileSafely(const QString& path, const FileContent& content)
{
    return saveFile(path, content, nullptr);
}

SaveNotes writeFileSafely(const QString& path, const FileContent& content, ReplacementBatch& batch,
                          ReplacementBatch::Outcome outcome)
{
    HandOver handOver{batch, std::move(outcome)};
    return saveFile(path, content, &handOver);
}

void writeToDescriptor(int fd, const FileBody& write)
{
    if (const int error = writeThroughDevice(fd, write))
        throw Failure(msg::cannotWriteStream(fd, systemReason(error)));
}

} // namespace quill
