#include "ImageMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace quill {
namespace {

constexpr size_t HugePageBytes = size_t(2) << 20;
// Below this an image spends too few pages for a mapping of its own to pay.
// Under AddressSanitizer every image comes from the allocator it watches.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLBOX_WATCHED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLBOX_WATCHED_ALLOCATOR 1
#endif
#endif
#ifdef QUILLBOX_WATCHED_ALLOCATOR
constexpr size_t OwnMappingFromBytes = SIZE_MAX;
#else
constexpr size_t OwnMappingFromBytes = size_t(256) << 10;
#endif

// Below this a thread costs more than the pages it backs.
constexpr size_t BackAheadFromBytes = size_t(32) << 20;
constexpr size_t BackingStepBytes = size_t(4) << 20;

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// A mapping of whole huge pages starting on a huge-page boundary, so that the
// system can back all of it with them; nullptr when there is no such memory.
void* mapHugePages(size_t length)
{
    void* raw = ::mmap(nullptr, length + HugePageBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* base = static_cast<char*>(raw);
    const size_t lead =
        (HugePageBytes - reinterpret_cast<uintptr_t>(base) % HugePageBytes) % HugePageBytes;
    if (lead > 0)
        ::munmap(base, lead);
    ::munmap(base + lead + length, HugePageBytes - lead);
    // Only advice: where huge pages are off the memory still works.
    ::madvise(base + lead, length, MADV_HUGEPAGE);
    return base + lead;
}

} // namespace

QImage uninitialisedImage(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const size_t bytesPerLine = (size_t(width) * 3 + 3) / 4 * 4;
    const size_t bytes = bytesPerLine * size_t(height);
    if (bytes < OwnMappingFromBytes)
        return QImage(width, height, QImage::Format_BGR888);
    const size_t length = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* start = mapHugePages(length);
    if (start == nullptr)
        return QImage();
    auto* mapping = new Mapping{start, length};
    return QImage(static_cast<uchar*>(start), width, height, qsizetype(bytesPerLine),
                  QImage::Format_BGR888, unmap, mapping);
}

void adviseHugePages(void* start, size_t bytes)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(start);
    const uintptr_t begin = (first + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    const uintptr_t end = (first + bytes) / HugePageBytes * HugePageBytes;
    if (bytes >= OwnMappingFromBytes && begin < end)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

BackingAhead::BackingAhead(const QImage& image)
{
    const size_t pageBytes = size_t(::sysconf(_SC_PAGESIZE));
    const size_t bytes = size_t(image.sizeInBytes());
    if (image.isNull() || bytes < BackAheadFromBytes)
        return;
    const auto first = reinterpret_cast<uintptr_t>(image.constBits());
    const uintptr_t begin = (first + pageBytes - 1) / pageBytes * pageBytes;
    const uintptr_t end = (first + bytes) / pageBytes * pageBytes;
    try {
        thread_ = std::thread([this, begin, end] {
            for (uintptr_t at = begin; at < end && !stop_.load(std::memory_order_relaxed);
                 at += BackingStepBytes) {
                // Older systems know no such advice: the writer then backs the pages itself.
                if (::madvise(reinterpret_cast<void*>(at), std::min(BackingStepBytes, end - at),
                              MADV_POPULATE_WRITE) != 0)
                    return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the writer backs the pages itself.
    }
}

BackingAhead::~BackingAhead()
{
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

} // namespace quill
