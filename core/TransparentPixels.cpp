/*
 * Flags single pixels of a picture in a bit array and later repaints the flagged ones, both
 * methods numbering pixels as y * width + x, so a picture of another size is left untouched.
 */
#include "TransparentPixels.h"

#include <bit>

namespace quill {

void TransparentPixels::mark(int32_t x, int32_t y)
{
    if (bits_.empty())
        bits_.assign(size_t((int64_t(width_) * height_ + 63) / 64), 0);
    const uint64_t index = uint64_t(y) * uint64_t(width_) + uint64_t(x);
    bits_[index / 64] |= uint64_t(1) << (index % 64);
}

void TransparentPixels::paint(Surface& picture, ColorRef color) const
{
    if (picture.width() != width_ || picture.height() != height_)
        return;
    const uint8_t blue = blueOf(color), green = greenOf(color), red = redOf(color);
    for (size_t word = 0; word < bits_.size(); ++word) {
        for (uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
            // Bit 5 of word 1 is index 69, which in a picture 10 pixels wide is row 6, column 9.
            const uint64_t index = word * 64 + uint64_t(std::countr_zero(bits));
            uint8_t* pixel = picture.rowAddress(int32_t(index / uint64_t(width_))) +
                             3 * (index % uint64_t(width_));
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
}

} // namespace quill
