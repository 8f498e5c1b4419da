#include "FolderCase.h"

#include "FileDescriptor.h"
#include "FileNameBytes.h"
#include "TemporaryFiles.h"

#include <QHash>
#include <QSet>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace quill {
namespace {

// Listing a folder to find an entry that tells stops here: past it, an
// entry's other spelling might be a file of its own further on.
constexpr int MaxListedEntries = 1 << 16;

enum class Answer { FoldsCase, TellsCaseApart, Unknown };

// The same name with the case of each letter swapped; bytes that are not
// UTF-8 stay as they are.
QByteArray caseSwapped(const QByteArray& name)
{
    QString swapped = fileNameFromBytes(name);
    for (QChar& c : swapped) {
        if (c.isUpper())
            c = c.toLower();
        else if (c.isLower())
            c = c.toUpper();
    }
    return fileNameBytes(swapped);
}

// What the file system says of itself: FAT and exFAT fold every name; ext4,
// f2fs and tmpfs fold in folders that carry the case-insensitive flag, and
// btrfs and XFS never. Others (FUSE, network shares) must be asked by name.
Answer fileSystemAnswer(const QByteArray& folder)
{
    struct statfs system {};
    if (::statfs(folder.constData(), &system) != 0)
        return Answer::Unknown;
    switch (static_cast<unsigned long>(system.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
        return Answer::FoldsCase;
    case EXT4_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC: {
        const FileDescriptor opened(
            ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
        int flags = 0;
        if (!opened || ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) != 0)
            return Answer::TellsCaseApart;
        return (unsigned(flags) & FS_CASEFOLD_FL) != 0 ? Answer::FoldsCase : Answer::TellsCaseApart;
    }
    default:
        return Answer::Unknown;
    }
}

QByteArray entryPath(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool exists(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// Looks an entry up under its other spelling: found where the listing has no
// such entry, the folder folds case; not found, it tells case apart.
Answer entryAnswer(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Answer::Unknown;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return Answer::Unknown;
    }
    QSet<QByteArray> names;
    bool complete = true;
    while (const dirent* entry = ::readdir(listing)) {
        if (names.size() >= MaxListedEntries) {
            complete = false;
            break;
        }
        names.insert(QByteArray(entry->d_name));
    }
    ::closedir(listing);
    if (!complete)
        return Answer::Unknown;
    for (const QByteArray& name : std::as_const(names)) {
        const QByteArray other = caseSwapped(name);
        if (other == name || names.contains(other))
            continue;
        return exists(entryPath(folder, other)) ? Answer::FoldsCase : Answer::TellsCaseApart;
    }
    return Answer::Unknown;
}

// Makes a hidden file of our own and looks it up under its other spelling.
Answer ownFileAnswer(const QByteArray& folder)
{
    QByteArray made;
    const FileDescriptor file(
        createTemporaryFile(folder.endsWith('/') ? folder : folder + '/', 0600, made));
    if (!file)
        return Answer::Unknown;
    const qsizetype slash = made.lastIndexOf('/');
    const bool folds = exists(made.left(slash + 1) + caseSwapped(made.mid(slash + 1)));
    removeTemporaryFile(made);
    return folds ? Answer::FoldsCase : Answer::TellsCaseApart;
}

bool asked(const QByteArray& folder)
{
    for (const auto& ask : {fileSystemAnswer, entryAnswer, ownFileAnswer}) {
        const Answer answer = ask(folder);
        if (answer != Answer::Unknown)
            return answer == Answer::FoldsCase;
    }
    return false;
}

struct Answers {
    std::mutex mutex;
    QHash<QByteArray, bool> byFolder;
};

Answers& rememberedAnswers()
{
    static Answers* const answers = new Answers;
    return *answers;
}

} // namespace

bool folderFoldsCase(const QByteArray& folder)
{
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    const QByteArray identity = QByteArray::number(quint64(status.st_dev)) + ':' +
                                QByteArray::number(quint64(status.st_ino));
    Answers& answers = rememberedAnswers();
    {
        const std::lock_guard lock(answers.mutex);
        const auto known = answers.byFolder.constFind(identity);
        if (known != answers.byFolder.constEnd())
            return *known;
    }
    const bool folds = asked(folder);
    const std::lock_guard lock(answers.mutex);
    answers.byFolder.insert(identity, folds);
    return folds;
}

QByteArray caseFoldedName(const QByteArray& name)
{
    return fileNameBytes(fileNameFromBytes(name).toCaseFolded());
}

} // namespace quill
