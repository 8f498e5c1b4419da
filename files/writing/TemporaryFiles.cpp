/*
 * Makes, renames and removes hidden temporary files, and clears them away when the process ends.
 * One registry lists the hidden names in use, and its mutex is held across each file operation
 * together with the matching change to the list. Naming windows are counted apart from it: the
 * clean-up before exit first shuts out new windows and waits for open ones, then takes the
 * registry's mutex for good. A window is thus opened before the registry is locked, never while
 * holding it.
 */
#include "TemporaryFiles.h"

#include "Interrupted.h"
#include "LeftoverFiles.h"
#include "UnnamedFile.h"

#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// A name that no other file is likely to have; a clash is tried again.
constexpr int NameAttempts = 100;

// Both the making of names and the search for leftovers use this prefix; they must agree, or
// leftovers are not found.
const QByteArray HiddenPrefix = QByteArrayLiteral(".quillbox-");

struct Registry {
    std::mutex mutex;
    QSet<QByteArray> names;
    QSet<QByteArray> foldersLookedThrough; // by device and inode
};

// Never destroyed: a thread may still use it while the process ends.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

// The naming windows under way, and whether new ones may open.
struct Windows {
    std::mutex mutex;
    std::condition_variable changed;
    int open = 0;
    bool closed = false;
};

Windows& namingWindows()
{
    static Windows* const instance = new Windows;
    return *instance;
}

QByteArray randomHiddenName(const QByteArray& folder)
{
    return folder + processTaggedPrefix(HiddenPrefix) +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

int renameRetried(const char* from, const char* to)
{
    return retriedWhileInterrupted([&] { return ::rename(from, to); });
}

} // namespace

// The mutex covers both open and insert, so the clean-up before exit cannot run between them and
// miss the new file. O_EXCL makes a taken name fail with EEXIST, the only error that is tried
// again; any other ends the loop and reaches the caller through errno.
int createTemporaryFile(const QByteArray& folder, mode_t mode, QByteArray& name)
{
    Registry& files = registry();
    const std::lock_guard lock(files.mutex);
    int error = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
        const QByteArray candidate = randomHiddenName(folder);
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            files.names.insert(candidate);
            name = candidate;
            return fd;
        }
        error = errno;
    }
    errno = error;
    return -1;
}

int renameTemporaryFile(const QByteArray& name, const QByteArray& target)
{
    Registry& files = registry();
    const std::lock_guard lock(files.mutex);
    if (renameRetried(name.constData(), target.constData()) != 0)
        return errno;
    // Dropped only after the rename succeeded: on failure the name stays listed, so the file can
    // still be removed.
    files.names.remove(name);
    return 0;
}

// A link cannot take a name that exists, so the file is first linked under a hidden name and then
// renamed over the target. That name is never listed; holding the mutex from link to rename keeps
// the clean-up before exit from running while it exists.
int replaceByUnnamedFile(int fd, const QByteArray& folder, const QByteArray& target)
{
    Registry& files = registry();
    const std::lock_guard lock(files.mutex);
    int error = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
        const QByteArray name = randomHiddenName(folder);
        error = linkUnnamedFile(fd, name);
        // Only EEXIST passes the loop's condition again; another error leaves the loop and is
        // returned.
        if (error != 0)
            continue;
        if (renameRetried(name.constData(), target.constData()) == 0)
            return 0;
        // Saved first, since unlink may overwrite errno.
        error = errno;
        ::unlink(name.constData());
        return error;
    }
    return error;
}

void removeTemporaryFile(const QByteArray& name)
{
    Registry& files = registry();
    const std::lock_guard lock(files.mutex);
    ::unlink(name.constData());
    files.names.remove(name);
}

void removeLeftoverTemporaryFiles(const QByteArray& folder)
{
    const QByteArray openable = folder.isEmpty() ? QByteArrayLiteral(".") : folder;
    const int fd = ::open(openable.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // From here on the listing owns the descriptor, and closedir closes it; only a failed
    // fdopendir leaves that to us.
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    struct stat folderStatus {};
    ::fstat(fd, &folderStatus);
    const QByteArray identity = QByteArray::number(quint64(folderStatus.st_dev)) + ':' +
                                QByteArray::number(quint64(folderStatus.st_ino));
    Registry& files = registry();
    const std::lock_guard lock(files.mutex);
    // Each folder is searched once per process, and device and inode recognise it under another
    // spelling.
    if (!files.foldersLookedThrough.contains(identity)) {
        files.foldersLookedThrough.insert(identity);
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            // Names are listed as folder plus file name, spelt as randomHiddenName builds them, so
            // the lookup joins the two in the same way.
            if (!leftByEndedProcess(name, HiddenPrefix, files.names.contains(folder + name)))
                continue;
            // The prefix alone is not enough to delete by: the entry must also be a regular file
            // of this user, and a link is not followed.
            struct stat status {};
            if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
                ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

NamingWindow::NamingWindow()
{
    Windows& windows = namingWindows();
    std::unique_lock lock(windows.mutex);
    // Once the process is ending, closed is never reset, so a thread that arrives here waits until
    // the process is gone.
    windows.changed.wait(lock, [&] { return !windows.closed; });
    ++windows.open;
}

NamingWindow::~NamingWindow()
{
    Windows& windows = namingWindows();
    {
        const std::lock_guard lock(windows.mutex);
        --windows.open;
    }
    windows.changed.notify_all();
}

// The calling thread must hold no NamingWindow, or it would wait for itself.
void removeTemporaryFilesBeforeExit()
{
    {
        Windows& windows = namingWindows();
        std::unique_lock lock(windows.mutex);
        windows.closed = true;
        windows.changed.wait(lock, [&] { return windows.open == 0; });
    }
    Registry& files = registry();
    // Other threads that want to make or rename a hidden file now block, so none can appear after
    // the loop below.
    files.mutex.lock(); // never unlocked: the process ends holding it
    for (const QByteArray& name : std::as_const(files.names))
        ::unlink(name.constData());
    files.names.clear();
}

} // namespace quill
