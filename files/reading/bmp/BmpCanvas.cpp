/*
 * Allocates the picture through newBitmapImage and zeroes the whole buffer, so pixels no decoder
 * reaches stay black.
 */
#include "BmpCanvas.h"

#include "Surface.h"

#include <cstring>

namespace quill::bmp {

BmpCanvas::BmpCanvas(int32_t width, int32_t height, bool topDown)
    : image_(newBitmapImage(width, height)), width_(width), height_(height), topDown_(topDown)
{
    std::memset(image_.bits(), 0, size_t(image_.sizeInBytes()));
}

} // namespace quill::bmp
