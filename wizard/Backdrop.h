#pragma once

#include "Gradient.h"
#include "Surface.h"

namespace quill {

// The window's backdrop colours, top and bottom.
inline constexpr tRGB BackdropTop{0, 64, 0};
inline constexpr tRGB BackdropBottom{75, 110, 128};

// Sets `gradient` from the backdrop colours over the bitmap's height and
// paints every row of the bitmap, top to bottom, in its gradient colour.
void paintBackdrop(Surface& bitmap, Gradient& gradient);

} // namespace quill
