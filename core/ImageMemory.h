#pragma once

#include <QImage>
#include <atomic>
#include <cstdint>
#include <thread>

namespace quill {

// A 24-bit image (Format_BGR888) whose pixels the caller writes, every one
// of them. Large images get memory of their own, advised for huge pages:
// touching each 4 KiB page of fresh memory for the first time costs more than
// filling it, and a cover or a photo is thousands of such pages. That memory
// starts as zeros, row padding included; smaller images come from Qt's
// allocator and start undefined. A null image when the memory cannot be had;
// the caller has checked the size against the bitmap limit.
QImage uninitialisedImage(int32_t width, int32_t height);

// Asks the system to back the whole huge pages inside a large buffer that
// has not been touched yet (a picture file about to be read into it) with
// huge pages, for the same reason.
void adviseHugePages(void* start, size_t bytes);

// Makes the system back a large image's memory, top row first, on a thread of
// its own while its maker writes the rows (a decoder): the zeroing of fresh
// pages, a sixth of opening a large photo, then runs beside the decoding
// instead of in it. Does nothing for a small image or where the system cannot
// do it. The image must outlive this; it stops and waits when it goes.
class BackingAhead {
public:
    explicit BackingAhead(const QImage& image);
    ~BackingAhead();
    BackingAhead(const BackingAhead&) = delete;
    BackingAhead& operator=(const BackingAhead&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace quill
