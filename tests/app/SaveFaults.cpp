// A library preloaded into quillbox-render (LD_PRELOAD) that makes saving
// meet the faults a test names in the environment:
// - QUILLBOX_FAULT_TEMPORARY_ERRNO=N: opening a temporary file (an unnamed
//   one, O_TMPFILE, or a hidden ".quillbox-" name) fails with errno N;
// - QUILLBOX_FAULT_UNNAMED_ERRNO=N: only opening an unnamed one fails so;
// - QUILLBOX_FAULT_SIGNAL=S with QUILLBOX_FAULT_SIGNAL_AT=K (1 when unset):
//   the first write to the K-th temporary file opened sends the process
//   signal S and waits for good, as if the signal came in mid-save.
// - QUILLBOX_FAULT_RESERVE_ERRNO=N: reserving room (fallocate) fails with
//   errno N;
// - QUILLBOX_FAULT_FILE_SIZE_LIMIT=B: no file grows past B bytes (the write
//   that would fails with EFBIG), as from the start of the process.
// - QUILLBOX_FAULT_SYNC_ERRNO=N: syncing to the disk (fsync, fdatasync,
//   syncfs) fails with errno N and syncs nothing;
// - QUILLBOX_FAULT_SYNC_SIGNAL=S: the first sync, once it has synced, sends
//   the process signal S and waits for good, as if the signal came between
//   the sync and what follows it;
// - QUILLBOX_FAULT_SYNC_LOG=FILE: each sync call adds a line with its name
//   to FILE.
// - QUILLBOX_FAULT_SYNC_DELAY_MS=M: each sync waits M ms first, as a slow disk does;
// - QUILLBOX_FAULT_INPLACE_SIGNAL=S with QUILLBOX_FAULT_INPLACE_SIGNAL_AT=K
//   (2 when unset): the K-th write to a file opened to be written in place
//   (for writing, without O_CREAT, not a temporary file) sends the process
//   signal S, waits 300 ms and goes on, so that a process ending at once
//   stops with the file written part-way;
// - QUILLBOX_FAULT_INTERRUPT=1: the first fsync, syncfs, rename, linkat and
//   close of a temporary file each fail with EINTR (the close having closed
//   the descriptor, as Linux does);
// - QUILLBOX_FAULT_RENAME_ERRNO=N: renaming a hidden ".quillbox-" file fails with N;
// - QUILLBOX_FAULT_CLOSE_ERRNO=N: closing a temporary file closes it and fails with N;
// - QUILLBOX_FAULT_LINK_EMPTY_PATH_ERRNO=N: linking a descriptor itself
//   (linkat with AT_EMPTY_PATH) fails with N;
// - QUILLBOX_FAULT_SETXATTR_ERRNO=N: setting an extended attribute fails with N;
// - QUILLBOX_FAULT_OPEN_FILES_LIMIT=N: at most N descriptors, from the start;
// - QUILLBOX_FAULT_LEFTOVER_LOG=FILE: each write to standard error first adds
//   to FILE a line with the number of hidden ".quillbox-" files in the
//   current folder at that moment.
// - QUILLBOX_FAULT_NAMED_SIGNAL=S: the first file to take a name that is not
//   a hidden one (linked from an unnamed file, or renamed from a hidden one),
//   once named, sends the process signal S and goes on after a pause, as if
//   the signal came right after the name was taken: the process has ample
//   time to end on it before the save takes another step.
// Everything else goes to the C library unchanged.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int TrackedDescriptors = 4096;

// For each descriptor, which temporary file it holds (from 1), 0 for none.
std::atomic<int> temporaryOrdinal[TrackedDescriptors];
std::atomic<int> temporaryCount{0};
// For each descriptor of a file opened to be written in place, how many
// writes it has had (from 1), 0 for none.
std::atomic<int> inPlaceWrites[TrackedDescriptors];

int environmentNumber(const char* name, int otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : otherwise;
}

// Whether the fault `name` is still to come once: true the first time only.
struct Once {
    std::atomic<bool> done{false};
    bool now() { return !done.exchange(true); }
};
Once interruptedFsync, interruptedSyncfs, interruptedRename, interruptedLink, interruptedClose;

bool interrupting(Once& once)
{
    return environmentNumber("QUILLBOX_FAULT_INTERRUPT", 0) != 0 && once.now();
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isUnnamed(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool isHiddenName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash != nullptr ? slash + 1 : path, ".quillbox-", 10) == 0;
}

// The errno a temporary file's opening is to fail with, 0 for none.
int injectedError(const char* path, int flags)
{
    if (!isUnnamed(flags) && !isHiddenName(path))
        return 0;
    if (const int error = environmentNumber("QUILLBOX_FAULT_TEMPORARY_ERRNO", 0))
        return error;
    return isUnnamed(flags) ? environmentNumber("QUILLBOX_FAULT_UNNAMED_ERRNO", 0) : 0;
}

bool tracked(int fd)
{
    return fd >= 0 && fd < TrackedDescriptors;
}

int opened(int fd, const char* path, int flags)
{
    if (!tracked(fd))
        return fd;
    if (isUnnamed(flags) || isHiddenName(path))
        temporaryOrdinal[fd] = ++temporaryCount;
    else if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_CREAT) == 0)
        inPlaceWrites[fd] = -1; // no write yet
    return fd;
}

// Counts the hidden files in the current folder into the leftover log.
void logLeftovers()
{
    const char* log = std::getenv("QUILLBOX_FAULT_LEFTOVER_LOG");
    if (log == nullptr || *log == '\0')
        return;
    int count = 0;
    if (DIR* folder = opendir(".")) {
        while (const dirent* entry = readdir(folder))
            count += isHiddenName(entry->d_name) ? 1 : 0;
        closedir(folder);
    }
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string line = std::to_string(count) + '\n';
        if (::write(fd, line.data(), line.size()) < 0) {
            // The test then finds a line missing.
        }
        ::close(fd);
    }
}

int openAt(int dirfd, const char* path, int flags, mode_t mode)
{
    if (const int error = injectedError(path, flags)) {
        errno = error;
        return -1;
    }
    using OpenAt = int (*)(int, const char*, int, ...);
    static const OpenAt real = next<OpenAt>("openat");
    return opened(real(dirfd, path, flags, mode), path, flags);
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || isUnnamed(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

// Applies the limits before the renderer's main.
[[gnu::constructor]] void applyLimits()
{
    const int limit = environmentNumber("QUILLBOX_FAULT_FILE_SIZE_LIMIT", 0);
    if (limit > 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &bytes);
    }
    const int files = environmentNumber("QUILLBOX_FAULT_OPEN_FILES_LIMIT", 0);
    if (files > 0) {
        const rlimit descriptors{rlim_t(files), rlim_t(files)};
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
}

std::atomic<bool> syncSignalSent{false};

// Logs the sync call `name`, then makes it fail or runs `sync`.
template <typename Sync> int syncing(const char* name, const Sync& sync)
{
    if (const char* log = std::getenv("QUILLBOX_FAULT_SYNC_LOG"); log != nullptr && *log != '\0') {
        const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string line = std::string(name) + '\n';
            if (::write(fd, line.data(), line.size()) < 0) {
                // The test then finds a line missing.
            }
            ::close(fd);
        }
    }
    if (const int error = environmentNumber("QUILLBOX_FAULT_SYNC_ERRNO", 0)) {
        errno = error;
        return -1;
    }
    if (const int delay = environmentNumber("QUILLBOX_FAULT_SYNC_DELAY_MS", 0))
        usleep(useconds_t(delay) * 1000);
    const int result = sync();
    const int signal = environmentNumber("QUILLBOX_FAULT_SYNC_SIGNAL", 0);
    if (signal != 0 && !syncSignalSent.exchange(true)) {
        kill(getpid(), signal);
        for (;;)
            pause();
    }
    return result;
}

std::atomic<bool> namedSignalSent{false};

// After a file took the name `path`.
void named(const char* path)
{
    const int signal = environmentNumber("QUILLBOX_FAULT_NAMED_SIGNAL", 0);
    if (signal == 0 || isHiddenName(path) || namedSignalSent.exchange(true))
        return;
    kill(getpid(), signal);
    usleep(300 * 1000);
}

} // namespace

extern "C" {

int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = next<Sync>("fsync");
    if (interrupting(interruptedFsync)) {
        errno = EINTR;
        return -1;
    }
    return syncing("fsync", [&] { return real(fd); });
}

int fdatasync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = next<Sync>("fdatasync");
    return syncing("fdatasync", [&] { return real(fd); });
}

int syncfs(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = next<Sync>("syncfs");
    if (interrupting(interruptedSyncfs)) {
        errno = EINTR;
        return -1;
    }
    return syncing("syncfs", [&] { return real(fd); });
}

int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = next<Rename>("rename");
    if (isHiddenName(from)) {
        if (interrupting(interruptedRename)) {
            errno = EINTR;
            return -1;
        }
        if (const int error = environmentNumber("QUILLBOX_FAULT_RENAME_ERRNO", 0)) {
            errno = error;
            return -1;
        }
    }
    const int result = real(from, to);
    if (result == 0)
        named(to);
    return result;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    using Link = int (*)(int, const char*, int, const char*, int);
    static const Link real = next<Link>("linkat");
    if (interrupting(interruptedLink)) {
        errno = EINTR;
        return -1;
    }
    if ((flags & AT_EMPTY_PATH) != 0) {
        if (const int error = environmentNumber("QUILLBOX_FAULT_LINK_EMPTY_PATH_ERRNO", 0)) {
            errno = error;
            return -1;
        }
    }
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        named(to);
    return result;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    using SetAttribute = int (*)(int, const char*, const void*, size_t, int);
    static const SetAttribute real = next<SetAttribute>("fsetxattr");
    if (const int error = environmentNumber("QUILLBOX_FAULT_SETXATTR_ERRNO", 0)) {
        errno = error;
        return -1;
    }
    return real(fd, name, value, size, flags);
}

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAt(dirfd, path, flags, mode);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (const int error = environmentNumber("QUILLBOX_FAULT_RESERVE_ERRNO", 0)) {
        errno = error;
        return -1;
    }
    using Fallocate = int (*)(int, int, off_t, off_t);
    static const Fallocate real = next<Fallocate>("fallocate");
    return real(fd, mode, offset, length);
}

// The C library's 64-bit names are the same calls.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));
int fallocate64(int fd, int mode, off_t offset, off_t length) __attribute__((alias("fallocate")));

int close(int fd)
{
    using Close = int (*)(int);
    static const Close real = next<Close>("close");
    if (!tracked(fd))
        return real(fd);
    const bool temporary = temporaryOrdinal[fd] != 0;
    temporaryOrdinal[fd] = 0;
    inPlaceWrites[fd] = 0;
    const int result = real(fd);
    if (result != 0 || !temporary)
        return result;
    if (interrupting(interruptedClose)) {
        errno = EINTR;
        return -1;
    }
    if (const int error = environmentNumber("QUILLBOX_FAULT_CLOSE_ERRNO", 0)) {
        errno = error;
        return -1;
    }
    return 0;
}

ssize_t write(int fd, const void* data, size_t size)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = next<Write>("write");
    if (fd == STDERR_FILENO)
        logLeftovers();
    if (tracked(fd) && inPlaceWrites[fd] != 0) {
        const int signal = environmentNumber("QUILLBOX_FAULT_INPLACE_SIGNAL", 0);
        const int writes = inPlaceWrites[fd] < 0 ? (inPlaceWrites[fd] = 1) : ++inPlaceWrites[fd];
        if (signal != 0 && writes == environmentNumber("QUILLBOX_FAULT_INPLACE_SIGNAL_AT", 2)) {
            kill(getpid(), signal);
            usleep(300000);
        }
    }
    if (tracked(fd) && temporaryOrdinal[fd] != 0 &&
        temporaryOrdinal[fd] == environmentNumber("QUILLBOX_FAULT_SIGNAL_AT", 1)) {
        if (const int signal = environmentNumber("QUILLBOX_FAULT_SIGNAL", 0)) {
            kill(getpid(), signal);
            for (;;)
                pause();
        }
    }
    return real(fd, data, size);
}

} // extern "C"
