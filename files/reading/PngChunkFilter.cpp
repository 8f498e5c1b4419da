#include "PngChunkFilter.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace quill {
namespace {

// The signature, then the header chunk: its length, type, 13 bytes of
// content and its checksum.
constexpr qsizetype HeaderEndsAt = 8 + 8 + 13 + 4;
// A chunk's length and type before its data, its checksum after it.
constexpr qsizetype ChunkFrameBytes = 12;

// An ancillary chunk (bit 5 of its type's first byte set: a lower-case
// letter) that no pixel depends on.
bool isUnused(const char* type)
{
    const bool ancillary = (type[0] & 0x20) != 0;
    return ancillary && std::memcmp(type, "tRNS", 4) != 0;
}

} // namespace

PngChunkFilter::PngChunkFilter(const QByteArray& data)
    : data_(data), keptUntil_(std::min(HeaderEndsAt, data.size()))
{}

void PngChunkFilter::skipUnusedChunks()
{
    while (data_.size() - at_ >= 8) {
        const char* chunk = data_.constData() + at_;
        const qint64 span = ChunkFrameBytes + qFromBigEndian<quint32>(chunk);
        const bool cut = span > data_.size() - at_;
        if (!isUnused(chunk + 4)) {
            keptUntil_ = at_ + std::min(span, qint64(data_.size() - at_));
            return;
        }
        if (cut) {
            // A file cut inside a chunk no pixel uses ends where that chunk
            // begins: libspng would first allocate the whole length it claims.
            at_ = data_.size();
            break;
        }
        at_ += span;
    }
    keptUntil_ = data_.size();
}

bool PngChunkFilter::read(void* out, size_t length)
{
    auto* to = static_cast<char*>(out);
    while (length > 0) {
        if (at_ == keptUntil_)
            skipUnusedChunks();
        const size_t taken = std::min(length, size_t(keptUntil_ - at_));
        if (taken == 0)
            return false;
        std::memcpy(to, data_.constData() + at_, taken);
        at_ += qsizetype(taken);
        to += taken;
        length -= taken;
    }
    return true;
}

} // namespace quill
