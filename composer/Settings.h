#pragma once

#include "Color.h"

#include <array>
#include <cstdint>

namespace quill {

// A colour held as four bytes: red, green, blue and a fourth byte that is 0.
// It is the memory layout of a ColorRef, so the edit fields write it byte by
// byte while the colour dialog and the colour-keyed copy take it whole.
struct ColorValue {
    std::array<uint8_t, 4> bytes{};

    static constexpr ColorValue of(uint8_t red, uint8_t green, uint8_t blue)
    {
        return ColorValue{{red, green, blue, 0}};
    }

    constexpr uint8_t red() const { return bytes[0]; }
    constexpr uint8_t green() const { return bytes[1]; }
    constexpr uint8_t blue() const { return bytes[2]; }
    constexpr void setRed(uint8_t value) { bytes[0] = value; }
    constexpr void setGreen(uint8_t value) { bytes[1] = value; }
    constexpr void setBlue(uint8_t value) { bytes[2] = value; }

    constexpr ColorRef asColorRef() const
    {
        return ColorRef(bytes[0]) | (ColorRef(bytes[1]) << 8) | (ColorRef(bytes[2]) << 16) |
               (ColorRef(bytes[3]) << 24);
    }
    constexpr void setColorRef(ColorRef color)
    {
        bytes = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
    }

    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

// The colours of the window's own backdrop. The window stores them in
// topColor and bottomColor when it is created; the first background pass
// replaces them with what the colour fields say.
inline constexpr Rgb BackdropTopColor{0, 64, 0};
inline constexpr Rgb BackdropBottomColor{75, 110, 128};

// Everything that shapes the cover. Each pass refreshes its own settings from
// the edit fields right before it paints, so these hold what the fields said
// at the last pass; the defaults equal the fields' initial texts.
struct CoverSettings {
    int32_t coverWidth = 800;       // Field::CoverWidth, read by applySize
    int32_t coverHeight = 600;      // Field::CoverHeight, read by applySize
    int32_t reflectionLength = 200; // Field::ReflectionLength, read by paintPictureWithReflection
    int32_t startShading = 100;     // Field::StartShading, read by paintPictureWithReflection
    int32_t shadowLength = 50;      // Field::ShadowLength, read by paintShadow
    int32_t shadowAngle = 30; // Field::ShadowAngle (degrees from the vertical), read by paintShadow
    ColorValue shadowColor =
        ColorValue::of(127, 127, 127); // ShadowColorFields, read by paintShadow
    ColorValue transparentColor =
        ColorValue::of(255, 0, 255); // TransparentColorFields, by paintBackground
    Rgb topColor{};                  // TopColorFields, whole integers, read by paintBackground
    Rgb bottomColor{};               // BottomColorFields, whole integers, read by paintBackground

    void useBackdropColors()
    {
        topColor = BackdropTopColor;
        bottomColor = BackdropBottomColor;
    }
};

} // namespace quill
