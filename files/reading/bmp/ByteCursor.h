#pragma once

#include <cstddef>
#include <cstdint>

namespace quill::bmp {

// Reads bytes one at a time from a bounded span. Running out is not an error
// here: next() says so and the caller stops decoding where the data ends.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), remaining_(size) {}

    bool next(uint8_t& byte)
    {
        if (remaining_ == 0)
            return false;
        byte = *data_++;
        --remaining_;
        return true;
    }

    // Skips up to n bytes; false when fewer than n were left.
    bool skip(size_t n)
    {
        if (n > remaining_) {
            data_ += remaining_;
            remaining_ = 0;
            return false;
        }
        data_ += n;
        remaining_ -= n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t remaining_;
};

} // namespace quill::bmp
