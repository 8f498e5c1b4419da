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
// TopColor and BottomColor when it is created; the first background pass
// replaces them with what the colour fields say.
inline constexpr tRGB BackdropTopColor{0, 64, 0};
inline constexpr tRGB BackdropBottomColor{75, 110, 128};

// Everything that shapes the cover. Each pass refreshes its own settings from
// the edit fields right before it paints, so these hold what the fields said
// at the last pass; the defaults equal the fields' initial texts.
struct CoverSettings {
    int32_t CoverWidth = 800;   // txtWide, read by ApplySize
    int32_t CoverHeight = 600;  // txtHigh, read by ApplySize
    int32_t MirrorLength = 200; // txtMirrorLen, read by MirrorPass
    int32_t StartShading = 100; // txtStartShading, read by MirrorPass
    int32_t ShadowLength = 50;  // txtShadowLen, read by ShadowPass
    int32_t ShadowAngle = 30;   // txtAngle (degrees from the vertical), read by ShadowPass
    ColorValue ShadowColor = ColorValue::of(127, 127, 127);    // txtShad*, read by ShadowPass
    ColorValue TransparentColor = ColorValue::of(255, 0, 255); // txtTrans*, by BackgroundPass
    tRGB TopColor{};    // txtTop*, whole integers, read by BackgroundPass
    tRGB BottomColor{}; // txtBottom*, whole integers, read by BackgroundPass

    void useBackdropColors()
    {
        TopColor = BackdropTopColor;
        BottomColor = BackdropBottomColor;
    }
};

} // namespace quill
