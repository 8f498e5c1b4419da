/*
 * Adapts a descriptor to QIODevice so that a callback can fill it, each write being repeated until
 * the system has taken all its bytes or refused. The device keeps the refusal's number, because
 * the callback itself returns only a bool.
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
    // The SIGPIPE action belongs to the whole process, so the earlier one is put back here.
    sigaction(SIGPIPE, &brokenPipeBefore_, nullptr);
}

qint64 DescriptorDevice::readData(char*, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char* data, qint64 size)
{
    const int error = writeAllBytes(fd_, data, size_t(size));
    if (error != 0) {
        error_ = error;
        return -1;
    }
    return size;
}

int writeAllBytes(int fd, const char* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error is a full device too.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        // A pipe may take 4096 of 10000 bytes; the next round then offers the remaining 5904.
        written += size_t(n);
    }
    return 0;
}

int writeThroughDevice(int fd, const std::function<bool(QIODevice&)>& write)
{
    DescriptorDevice device(fd);
    if (write(device))
        return 0;
    return device.error() != 0 ? device.error() : EIO;
}

} // namespace quill
