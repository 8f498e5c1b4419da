#pragma once

#include "Color.h"
#include "Composer.h"
#include "Fields.h"
#include "Surface.h"

#include <QImage>
#include <functional>
#include <vector>

namespace quill {

// One whole composition on a composer made over some field texts: the
// caller opens the picture, places it and runs the passes and the credit.
using Composition = std::function<void(Composer& composer)>;

// The cover `compose` makes from `fields`, with its background taken out, as
// RGBA (QImage::Format_RGBA8888, not premultiplied). The cover is composed
// three times: as it is, and with its gradient all black and all white, the
// caption keeping the cover's own colour. How much a pixel follows the
// background is how transparent it is: a pixel where only the background was
// painted gets alpha 0, the picture's own pixels 255, and the shadow's fade,
// the reflection's blend and the edges of antialiased text the alpha of
// their mix, their colour unmixed.
//
// Composited over its row's background colour (compositedSample), every
// pixel gives the opaque cover's within 1 per channel, and exactly where
// alpha is 0 or 255: where the estimate cannot, alpha is raised until it
// does (at 255 the pixel is the opaque one). A cover without pixels gives a
// null image; one whose four bytes a pixel would pass the bitmap bound throws
// "Bitmap of W × H pixels is too large".
QImage composeWithTransparentBackground(const FieldSource& fields, const Composition& compose);

// A pixel of colour `color` and alpha `alpha` over `background`, rounded to
// nearest: the compositing the promise above is made in.
uint8_t compositedSample(uint8_t color, uint8_t alpha, uint8_t background);

} // namespace quill
