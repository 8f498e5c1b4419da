#include "ReplacementFile.h"

#include "DescriptorDevice.h"
#include "Interrupted.h"
#include "SaveFailures.h"
#include "TemporaryFiles.h"
#include "UnnamedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {

ReplacementFile::ReplacementFile(const QString& path, const QByteArray& target,
                                 const QByteArray& folder, bool replacesAFile)
    : path_(path), target_(target), folder_(folder), replacesAFile_(replacesAFile)
{}

ReplacementFile::~ReplacementFile()
{
    if (!hiddenName_.isEmpty())
        removeTemporaryFile(hiddenName_);
}

int ReplacementFile::create()
{
    removeLeftoverTemporaryFiles(folder_);
    const mode_t mode = replacesAFile_ ? 0600 : 0666;
    file_ = FileDescriptor(openUnnamedFile(folder_, mode));
    if (file_)
        return 0;
    if (!unnamedFilesUnsupported(errno))
        return errno;
    file_ = FileDescriptor(createTemporaryFile(folder_, mode, hiddenName_));
    return file_ ? 0 : errno;
}

void ReplacementFile::takeOverAttributes(const struct stat& replaced)
{
    // Only a privileged process gives a file away, but a user may keep its
    // group when a member of it. The mode comes last, since a change of owner
    // clears the set-id bits.
    if (::fchown(file_.get(), replaced.st_uid, replaced.st_gid) != 0 &&
        ::fchown(file_.get(), uid_t(-1), replaced.st_gid) != 0) {
        // Owner and group stay ours.
    }
    if (::fchmod(file_.get(), replaced.st_mode & 07777) != 0) {
        // The mode stays 0600: private, never wider than the replaced file's.
    }
}

void ReplacementFile::write(const FileContent& content)
{
    if (const int error = writeThroughDevice(file_.get(), content.write))
        failToWrite(path_, error);
}

void ReplacementFile::startWritingBack()
{
    if (::sync_file_range(file_.get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0) {
        // The sync that makes the file durable writes it all the same.
    }
}

void ReplacementFile::dropReplacedPages() const
{
    if (!replacesAFile_)
        return;
    const FileDescriptor replaced(
        ::open(target_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    // Pages of a file that keeps another name stay: the rename will not free them.
    if (replaced && ::fstat(replaced.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_nlink == 1)
        ::posix_fadvise(replaced.get(), 0, 0, POSIX_FADV_DONTNEED);
}

void ReplacementFile::makeDurable()
{
    if (retriedWhileInterrupted([&] { return ::fsync(file_.get()); }) != 0 && errno != EINVAL)
        failToWrite(path_, errno);
}

void ReplacementFile::takeName()
{
    if (!hiddenName_.isEmpty()) {
        if (!file_.close())
            failToWrite(path_, errno);
        if (const int error = renameTemporaryFile(hiddenName_, target_))
            failToCreate(path_, error);
        hiddenName_.clear();
        return;
    }
    if (replacesAFile_) {
        if (const int error = replaceByUnnamedFile(file_.get(), folder_, target_))
            failToCreate(path_, error);
    } else if (const int error = linkUnnamedFile(file_.get(), target_)) {
        failToCreate(path_, error);
    }
    if (!file_.close()) {
        const int error = errno;
        if (!replacesAFile_)
            ::unlink(target_.constData());
        failToWrite(path_, error);
    }
}

} // namespace quill
