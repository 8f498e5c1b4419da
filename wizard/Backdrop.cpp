/*
 * Fills a bitmap with a vertical gradient, one full-width line per row, leaving the gradient set
 * for that bitmap's height.
 */
#include "Backdrop.h"

namespace quill {

void paintBackdrop(Surface& bitmap, Gradient& gradient)
{
    gradient.set(BackdropTopColor, BackdropBottomColor, bitmap.height());
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        bitmap.setPenColor(packRgb(gradient.colorAt(y)));
        bitmap.line(0, y, bitmap.width());
    }
}

} // namespace quill
