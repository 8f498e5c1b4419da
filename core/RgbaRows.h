#pragma once

#include <cstdint>

namespace quill {

// A picture of 4 bytes a pixel (red, green, blue, alpha, not premultiplied)
// that makes its rows as they are asked for, in any order, instead of holding
// them all: a writer takes one at a time.
class RgbaRows {
public:
    virtual ~RgbaRows() = default;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // Row y, 0 at the top: width() * 4 bytes at `out`.
    virtual void readRow(int32_t y, uint8_t* out) const = 0;
    // No row will be asked for again: what makes them may be given back
    // before the writer goes on to its own work. The size stays.
    virtual void releaseRows() {}
};

} // namespace quill
