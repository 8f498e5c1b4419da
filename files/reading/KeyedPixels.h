#pragma once

#include "Color.h"
#include "TransparentPixels.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quill {

// The colour that stands for transparency: asked for only when a picture
// has pixels that need it.
using TransparentColor = std::function<ColorRef()>;

// The one rule for pictures with alpha, whatever their format: a pixel whose
// alpha is below half (under 128 of 255) takes the transparent colour, so
// that the cover shows through it; every other pixel is drawn opaque, with
// its own colour. Writes blue, green, red, as the rows of a Surface hold them.
// When `marks` is given, it is reset for a picture of width × height pixels
// and records every pixel that takes the transparent colour.
class KeyedPixels {
public:
    KeyedPixels(const TransparentColor& transparent, TransparentPixels* marks, int32_t width,
                int32_t height)
        : transparent_(transparent), marks_(marks)
    {
        if (marks_)
            *marks_ = TransparentPixels(width, height);
    }

    // The pixel at (x, y), written at `row` + 3x.
    void put(uint8_t* row, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue,
             uint8_t alpha)
    {
        uint8_t* out = row + 3 * std::ptrdiff_t(x);
        if (alpha < 128) {
            putKey(out);
            if (marks_)
                marks_->mark(x, y);
            return;
        }
        out[0] = blue;
        out[1] = green;
        out[2] = red;
    }

private:
    void putKey(uint8_t* out)
    {
        if (!keyAsked_) {
            key_ = transparent_();
            keyAsked_ = true;
        }
        out[0] = blueOf(key_);
        out[1] = greenOf(key_);
        out[2] = redOf(key_);
    }

    const TransparentColor& transparent_;
    TransparentPixels* marks_;
    bool keyAsked_ = false;
    ColorRef key_ = 0;
};

} // namespace quill
