#pragma once

#include <cstdint>

namespace quill {

// A colour as three signed channels; no range is enforced.
struct Rgb {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 32-bit colour reference: red in bits 0-7, green 8-15, blue 16-23.
using ColorRef = uint32_t;

constexpr ColorRef makeColorRef(uint8_t r, uint8_t g, uint8_t b)
{
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

// Packs the low 8 bits of each channel, with no clamping.
constexpr ColorRef packRgb(const Rgb& c)
{
    return makeColorRef(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue));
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
