#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace quill {

// Owns one open file descriptor and closes it when it goes, unless it was
// closed on purpose first (close() reports what the system said).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // False when the system reports a failure (errno tells which); a write
    // that the system had only buffered can fail here. An interrupted close
    // has closed the descriptor all the same, on Linux: closing it again
    // could close another thread's newly opened file, so it counts as done.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR; }

private:
    int fd_ = -1;
};

} // namespace quill
