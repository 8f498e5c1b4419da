#pragma once

#include "Gradient.h"
#include "Settings.h"
#include "Surface.h"

namespace quill {

// Sets `gradient` from the backdrop colours over the bitmap's height and
// paints every row of the bitmap, top to bottom, in its gradient colour.
void paintBackdrop(Surface& bitmap, Gradient& gradient);

} // namespace quill
