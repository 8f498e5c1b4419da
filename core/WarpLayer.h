#pragma once

#include "Color.h"

#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quill {

// What warped faces add up to before they meet the background: per pixel of a
// clip rectangle of the output, premultiplied red, green, blue and alpha as
// floats on 0..255. Faces are added, never composited one over another, so
// faces that share a side (a box's front and spine, which never overlap) sum
// to full coverage along it, with neither a gap nor a doubled edge; the layer
// then goes over the background once. Floats hold a source byte exactly, so
// an opaque pixel that a face covers whole composites to its own bytes, and
// the sum of two shares of a seam is 1 to within a millionth.
//
// 16 bytes a pixel of the clip; the memory is the system's zeroed pages, so
// rows no face reaches cost nothing until they are read.
class WarpLayer {
public:
    // Throws "Bitmap of W × H pixels is too large" when the layer would take
    // more than the bitmap limit. An empty clip makes an empty layer.
    explicit WarpLayer(const QRect& clip);

    const QRect& clip() const { return clip_; }
    // Row y of the output, y within the clip: 4 floats for each of its
    // clip().width() pixels, the first being output pixel clip().x().
    float* row(int32_t y);
    const float* row(int32_t y) const;
    // Every pixel back to nothing.
    void clear();

private:
    struct Release {
        void operator()(float* p) const { std::free(p); }
    };
    QRect clip_;
    std::unique_ptr<float[], Release> pixels_;
};

// Composites row y of the layer over a 24-bit row of blue, green, red bytes:
// output pixel x is bgrRow + 3 x, and only the clip's pixels are written.
// ASSUMPTION: the row holds at least clip().x() + clip().width() pixels and y
// lies within the clip. Each channel is the layer's value plus the
// background's times (1 - alpha), rounded to nearest.
// - over one colour per row (the background's colour at that row):
void compositeRowOverColor(const WarpLayer& layer, int32_t y, ColorRef background, uint8_t* bgrRow);
// - over what the row holds already:
void compositeRowOverPixels(const WarpLayer& layer, int32_t y, uint8_t* bgrRow);

// Composites row y of the layer over a row of red, green, blue, alpha bytes
// that are not premultiplied (QImage::Format_RGBA8888, a transparent cover):
// output pixel x is rgbaRow + 4 x; the same assumption. A fully transparent
// row pixel takes the layer's pixel as it is.
void compositeRowOverRgba(const WarpLayer& layer, int32_t y, uint8_t* rgbaRow);

} // namespace quill
