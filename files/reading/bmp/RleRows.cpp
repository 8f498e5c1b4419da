#include "RleRows.h"

#include "ByteCursor.h"

#include <algorithm>

namespace quill::bmp {
namespace {

// Escape codes that follow a zero count.
enum : uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

// The write position. x may stand at the width (everything further in the
// row is dropped); y below the height whenever a pixel is written.
class RlePen {
public:
    RlePen(const BmpPalette& palette, BmpCanvas& canvas) : palette_(palette), canvas_(canvas) {}

    bool inside() const { return y_ < canvas_.height(); }

    // One pixel at the pen, which then moves right.
    void put(uint8_t index)
    {
        if (x_ < canvas_.width()) {
            const Bgr& c = palette_[index];
            uint8_t* p = canvas_.storedRow(y_) + int64_t(x_) * 3;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            ++x_;
        }
    }

    void newLine()
    {
        x_ = 0;
        ++y_;
    }

    void move(uint8_t dx, uint8_t dy)
    {
        x_ = int32_t(std::min<int64_t>(int64_t(x_) + dx, canvas_.width()));
        y_ = int32_t(std::min<int64_t>(int64_t(y_) + dy, canvas_.height()));
    }

private:
    const BmpPalette& palette_;
    BmpCanvas& canvas_;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

// The i-th index packed in `byte`: 8-bit codes hold one, 4-bit codes two,
// the high nibble first.
uint8_t indexIn(uint8_t byte, uint32_t i, uint32_t bitsPerPixel)
{
    if (bitsPerPixel == 8)
        return byte;
    return (i % 2 == 0) ? uint8_t(byte >> 4) : uint8_t(byte & 0x0F);
}

// An absolute run of `count` indices, padded to a whole number of 16-bit words.
// False when the data ends inside it.
bool absoluteRun(ByteCursor& in, uint32_t count, uint32_t bitsPerPixel, RlePen& pen)
{
    const uint32_t perByte = 8 / bitsPerPixel;
    const uint32_t bytes = (count + perByte - 1) / perByte;
    uint8_t byte = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i % perByte == 0 && !in.next(byte))
            return false;
        pen.put(indexIn(byte, i % perByte, bitsPerPixel));
    }
    return bytes % 2 == 0 || in.skip(1);
}

} // namespace

void decodeRleRows(const uint8_t* codes, size_t size, uint32_t bitsPerPixel,
                   const BmpPalette& palette, BmpCanvas& canvas)
{
    ByteCursor in(codes, size);
    RlePen pen(palette, canvas);
    uint8_t count = 0, value = 0;
    while (pen.inside() && in.next(count) && in.next(value)) {
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i)
                pen.put(indexIn(value, i % 2, bitsPerPixel));
            continue;
        }
        switch (value) {
        case EndOfLine:
            pen.newLine();
            break;
        case EndOfBitmap:
            return;
        case Delta: {
            uint8_t dx = 0, dy = 0;
            if (!in.next(dx) || !in.next(dy))
                return;
            pen.move(dx, dy);
            break;
        }
        default:
            if (!absoluteRun(in, value, bitsPerPixel, pen))
                return;
            break;
        }
    }
}

} // namespace quill::bmp
