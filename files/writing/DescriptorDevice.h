#pragma once

#include <QIODevice>
#include <csignal>
#include <functional>

namespace quill {

// A write-only, unbuffered device over a descriptor that someone else owns:
// an open file, a device, a pipe or standard output. Every byte goes to the
// system at once, so write() returns -1 as soon as the system refuses one
// (a full disk or device, a pipe whose reader has gone), with errno set.
// While the device exists a broken pipe is such a refusal, not the signal
// that would end the process.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd);
    ~DescriptorDevice() override;
    DescriptorDevice(const DescriptorDevice&) = delete;
    DescriptorDevice& operator=(const DescriptorDevice&) = delete;

    bool isSequential() const override { return true; }
    // The system's error number for the last refused write; 0 while none was refused.
    int error() const { return error_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    int fd_;
    int error_ = 0;
    struct sigaction brokenPipeBefore_ {};
};

// Writes all `size` bytes to the descriptor, again after an interrupted or
// partial write: 0 when every byte went, else the system's error number
// (ENOSPC for a write that takes nothing without an error, as a full device does).
int writeAllBytes(int fd, const char* data, size_t size);

// Lets `write` fill the descriptor through such a device: 0 when it took
// every byte, else the system's error number (EIO when `write` stopped
// without one).
int writeThroughDevice(int fd, const std::function<bool(QIODevice&)>& write);

} // namespace quill
