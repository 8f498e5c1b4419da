/*
 * Holds premultiplied float pixels for a clip rectangle and blends them row by row into byte rows.
 * Callers fill the floats through row(), and the composite functions read them back through the
 * same addressing. They differ in what lies behind: one colour, the pixels already there, or RGBA
 * with straight alpha. The floats run red, green, blue while the 24-bit rows run blue, green, red,
 * hence the crossed indices.
 */
#include "WarpLayer.h"

#include "Failure.h"
#include "Messages.h"
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

constexpr int64_t BytesPerPixel = 4 * sizeof(float);

uint8_t roundedByte(float value)
{
    // Clamping first keeps the sum at 255.5 or below, which the cast cuts to 255; 99.5 becomes
    // 100.
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

WarpLayer::WarpLayer(const QRect& clip) : clip_(clip.isEmpty() ? QRect() : clip)
{
    if (clip_.isEmpty())
        return;
    const int64_t pixels = int64_t(clip_.width()) * clip_.height();
    if (pixels > MaxBitmapBytes / BytesPerPixel)
        throw Failure(msg::bitmapTooLarge(clip_.width(), clip_.height()));
    // Zeroed bytes read as 0.0f, so a new layer is fully transparent without a call to clear().
    pixels_.reset(static_cast<float*>(std::calloc(size_t(pixels), BytesPerPixel)));
    if (!pixels_)
        throw Failure(msg::bitmapTooLarge(clip_.width(), clip_.height()));
}

float* WarpLayer::row(int32_t y)
{
    // For a clip 5 pixels wide starting at y = 10, row 12 begins 2 * 5 * 4 = 40 floats in.
    return pixels_.get() + int64_t(y - clip_.y()) * clip_.width() * 4;
}

const float* WarpLayer::row(int32_t y) const
{
    return pixels_.get() + int64_t(y - clip_.y()) * clip_.width() * 4;
}

void WarpLayer::clear()
{
    if (pixels_)
        std::memset(pixels_.get(), 0,
                    size_t(clip_.width()) * size_t(clip_.height()) * BytesPerPixel);
}

void compositeRowOverColor(const WarpLayer& layer, int32_t y, ColorRef background, uint8_t* bgrRow)
{
    const float blue = blueOf(background), green = greenOf(background), red = redOf(background);
    const float* in = layer.row(y);
    uint8_t* out = bgrRow + 3 * int64_t(layer.clip().x());
    for (int32_t i = 0; i < layer.clip().width(); ++i, in += 4, out += 3) {
        const float behind = 1 - in[3] / 255;
        out[0] = roundedByte(in[2] + blue * behind);
        out[1] = roundedByte(in[1] + green * behind);
        out[2] = roundedByte(in[0] + red * behind);
    }
}

void compositeRowOverPixels(const WarpLayer& layer, int32_t y, uint8_t* bgrRow)
{
    const float* in = layer.row(y);
    uint8_t* out = bgrRow + 3 * int64_t(layer.clip().x());
    for (int32_t i = 0; i < layer.clip().width(); ++i, in += 4, out += 3) {
        const float behind = 1 - in[3] / 255;
        out[0] = roundedByte(in[2] + out[0] * behind);
        out[1] = roundedByte(in[1] + out[1] * behind);
        out[2] = roundedByte(in[0] + out[2] * behind);
    }
}

void compositeRowOverRgba(const WarpLayer& layer, int32_t y, uint8_t* rgbaRow)
{
    const float* in = layer.row(y);
    uint8_t* out = rgbaRow + 4 * int64_t(layer.clip().x());
    for (int32_t i = 0; i < layer.clip().width(); ++i, in += 4, out += 4) {
        // In premultiplied terms on 0..255, then back to straight colour.
        const float below = out[3];
        const float behind = below * (1 - in[3] / 255);
        const float alpha = in[3] + behind;
        // Nothing shows from either side, and the division by alpha below would have a zero
        // divisor.
        if (!(alpha > 0)) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        // Red 51 with alpha 51 over an empty pixel gives 51 * 255 / 51 = 255, full red at alpha
        // 51.
        for (int c = 0; c < 3; ++c)
            out[c] = roundedByte((in[c] + out[c] * behind / 255) * 255 / alpha);
        out[3] = roundedByte(alpha);
    }
}

} // namespace quill
