/*
 * Wraps a file descriptor as an unbuffered, write-only QIODevice and reports a failed write as an
 * errno value. SIGPIPE is ignored across the process while the device lives, so a closed pipe
 * comes back as an error from write.
 */
#include "DescriptorDevice.h"

#include <cerrno>
#include <unistd.h>

namespace quill {

DescriptorDevice::DescriptorDevice(int fd) : fd_(fd)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &brokenPipeBefore_);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

DescriptorDevice::~DescriptorDevice()
{
    sigaction(SIGPIPE, &brokenPipeBefore_, nullptr);
}

qint64 DescriptorDevice::readData(char*, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        // The system may take fewer bytes than offered, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd_, data + written, size_t(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error is a full device too.
            error_ = n < 0 ? errno : ENOSPC;
            return -1;
        }
        written += n;
    }
    return written;
}

int writeThroughDevice(int fd, const std::function<bool(QIODevice&)>& write)
{
    DescriptorDevice device(fd);
    if (write(device))
        return 0;
    // The callback can fail without a failed write on the device; EIO then stands in, since 0
    // means success.
    return device.error() != 0 ? device.error() : EIO;
}

} // namespace quill
