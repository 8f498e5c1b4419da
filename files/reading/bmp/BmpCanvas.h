#pragma once

#include <QImage>
#include <cstdint>

namespace quill::bmp {

// The decoded picture while it is being filled: 24-bit rows of blue, green,
// red, black until written. rows are addressed in the file's order, so the
// decoders need not know whether the file stores them bottom-up or top-down.
class BmpCanvas {
public:
    // ASSUMPTION: width and height are at least 1. Throws "Bitmap of W × H
    // pixels is too large" past the bitmap limit or when the memory cannot be had.
    BmpCanvas(int32_t width, int32_t height, bool topDown);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Row `stored` of the file (0 = the first row in the file), 0 <= stored < height().
    uint8_t* storedRow(int32_t stored)
    {
        return image_.scanLine(topDown_ ? stored : height_ - 1 - stored);
    }

    const QImage& image() const { return image_; }

private:
    QImage image_;
    int32_t width_;
    int32_t height_;
    bool topDown_;
};

} // namespace quill::bmp
