#pragma once

#include <cstdint>

namespace quill {

// A colour as three signed channels; no range is enforced.
struct Rgb {
    int32_t R = 0;
    int32_t G = 0;
    int32_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 32-bit colour reference: red in bits 0-7, green 8-15, blue 16-23.
using ColorRef = uint32_t;

constexpr ColorRef makeColorRef(uint8_t r, uint8_t g, uint8_t b)
{
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

// Packs the low 8 bits of each channel, with no clamping.
constexpr ColorRef packRGB(const Rgb& c)
{
    return makeColorRef(uint8_t(c.R), uint8_t(c.G), uint8_t(c.B));
}

constexpr uint8_t redOf(ColorRef c)
{
    return uint8_t(c);
}
constexpr uint8_t greenOf(ColorRef c)
{
    return uint8_t(c >> 8);
}
constexpr uint8_t blueOf(ColorRef c)
{
    return uint8_t(c >> 16);
}

} // namespace quill
