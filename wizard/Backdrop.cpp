#include "Backdrop.h"

namespace quill {

void paintBackdrop(Surface& bitmap, Gradient& gradient)
{
    gradient.SetGradient(BackdropTopColor, BackdropBottomColor, bitmap.height());
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        bitmap.setPenColor(packRGB(gradient.GradientColor(y)));
        bitmap.line(0, y, bitmap.width());
    }
}

} // namespace quill
