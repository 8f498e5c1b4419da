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
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int TrackedDescriptors = 4096;

// For each descriptor, which temporary file it holds (from 1), 0 for none.
std::atomic<int> temporaryOrdinal[TrackedDescriptors];
std::atomic<int> temporaryCount{0};

int environmentNumber(const char* name, int otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : otherwise;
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

int opened(int fd, const char* path, int flags)
{
    if (fd >= 0 && fd < TrackedDescriptors && (isUnnamed(flags) || isHiddenName(path)))
        temporaryOrdinal[fd] = ++temporaryCount;
    return fd;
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

// Applies the file-size limit before the renderer's main.
[[gnu::constructor]] void limitFileSize()
{
    const int limit = environmentNumber("QUILLBOX_FAULT_FILE_SIZE_LIMIT", 0);
    if (limit <= 0)
        return;
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bytes{rlim_t(limit), rlim_t(limit)};
    setrlimit(RLIMIT_FSIZE, &bytes);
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
    return syncing("syncfs", [&] { return real(fd); });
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

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    using Linkat = int (*)(int, const char*, int, const char*, int);
    static const Linkat real = next<Linkat>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        named(to);
    return result;
}

int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = next<Rename>("rename");
    const int result = real(from, to);
    if (result == 0)
        named(to);
    return result;
}

// The C library's 64-bit names are the same calls.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));
int fallocate64(int fd, int mode, off_t offset, off_t length) __attribute__((alias("fallocate")));

int close(int fd)
{
    using Close = int (*)(int);
    static const Close real = next<Close>("close");
    if (fd >= 0 && fd < TrackedDescriptors)
        temporaryOrdinal[fd] = 0;
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = next<Write>("write");
    if (fd >= 0 && fd < TrackedDescriptors && temporaryOrdinal[fd] != 0 &&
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
