/*
 * Allocates a 24-bit blue, green, red image filled with zeros, and throws Failure when QImage
 * cannot make it.
 */
#include "BmpCanvas.h"

#include "Failure.h"
#include "Messages.h"

namespace quill::bmp {

BmpCanvas::BmpCanvas(int32_t width, int32_t height, bool topDown)
    : image_(width, height, QImage::Format_BGR888), width_(width), height_(height),
      topDown_(topDown)
{
    if (image_.isNull())
        throw Failure(msg::bitmapTooLarge(width, height));
    image_.fill(0);
}

} // namespace quill::bmp
