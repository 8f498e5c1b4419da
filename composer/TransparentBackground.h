#pragma once

#include "Color.h"
#include "Composer.h"
#include "Fields.h"
#include "RgbaRows.h"
#include "Surface.h"

#include <functional>
#include <memory>
#include <vector>

namespace quill {

// One whole composition on a composer made over some field texts: the
// caller opens the picture, places it and runs the passes and the credit.
using Composition = std::function<void(Composer& composer)>;

// A cover with its background taken out, made a row at a time from the
// opaque cover, its rows' background colours and each pixel's estimated
// alpha: 4 bytes a pixel of the cover and 1 of alpha held, where the rows
// themselves would take 4.
class TransparentCover : public RgbaRows {
public:
    TransparentCover(Surface opaque, std::vector<ColorRef> backgroundRows,
                     std::unique_ptr<uint8_t[]> estimatedAlpha);

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    void readRow(int32_t y, uint8_t* out) const override;
    // Gives back the cover, its rows' colours and the alphas.
    void releaseRows() override;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    Surface opaque_;
    std::vector<ColorRef> backgroundRows_;
    std::unique_ptr<uint8_t[]> estimatedAlpha_;
};

// The cover `compose` makes from `fields`, with its background taken out, as
// RGBA rows (not premultiplied). The cover is composed with its gradient all
// black and all white, the caption keeping the cover's own colour, and then
// as it is. How much a pixel follows the background is how transparent it
// is: a pixel where only the background was painted gets alpha 0, the
// picture's own pixels 255, and the shadow's fade, the reflection's blend and
// the edges of antialiased text the alpha of their mix, their colour
// unmixed. Never more than two of those covers are held at once.
//
// Composited over its row's background colour (compositedSample), every
// pixel gives the opaque cover's within 1 per channel, and exactly where
// alpha is 0 or 255: where the estimate cannot, alpha is raised until it
// does (at 255 the pixel is the opaque one). A cover whose four bytes a pixel
// would pass the bitmap bound throws "Bitmap of W × H pixels is too large"
// before anything is composed at its size; the compositions' own failures
// are the cover's as it would be composed alone.
TransparentCover composeWithTransparentBackground(const FieldSource& fields,
                                                  const Composition& compose);

// A pixel of colour `color` and alpha `alpha` over `background`, rounded to
// nearest: the compositing the promise above is made in.
uint8_t compositedSample(uint8_t color, uint8_t alpha, uint8_t background);

} // namespace quill
