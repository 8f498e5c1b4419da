#pragma once

#include <cstdint>

namespace quill::bmp {

// One colour channel of a 16- or 32-bit pixel, given by a bit-field mask.
struct ChannelMask {
    uint32_t mask = 0;  // contiguous run of set bits, or 0 for an absent channel
    uint32_t shift = 0; // 0..31: position of the lowest set bit
    uint32_t bits = 0;  // 0..32: number of set bits

    // The channel of `pixel` as 0..255: its value scaled so that the largest
    // value the mask can hold gives 255, rounded to nearest (5 bits: 31 -> 255,
    // 16 -> 132). An absent channel reads 0.
    uint8_t extract(uint32_t pixel) const
    {
        const uint32_t value = (pixel & mask) >> shift;
        if (bits == 8 || bits == 0)
            return uint8_t(value);
        const uint64_t largest = mask >> shift;
        return uint8_t((value * uint64_t(255) + largest / 2) / largest);
    }
};

struct ChannelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
};

// Validates the red, green and blue masks of a file: each must be one
// contiguous run of bits inside the pixel's `bitsPerPixel` bits, no two may
// overlap, and at least one must be non-zero. Refuses the file (BadHeader)
// otherwise. An alpha mask is not needed: alpha is dropped.
ChannelMasks makeChannelMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t bitsPerPixel);

// The masks a file without explicit bit fields implies: 5-5-5 for 16 bits
// (the top bit unused), 8-8-8 for 32 bits (the top byte unused).
ChannelMasks defaultChannelMasks(uint32_t bitsPerPixel);

} // namespace quill::bmp
