/*
 * Copies pixels between surfaces, image records and packed Pixels buffers, and drives a test's
 * composer. Every copy goes row by row, since a Pixels buffer has no gap between rows while the
 * other images hand out an address per row. A test opens the picture, places it, then recomposes,
 * in that order.
 */
#include "ComposerTestSupport.h"

#include "TestFiles.h"

#include <QStringList>
#include <cstring>

namespace quill::test {

using namespace quill;

Pixels patternedPicture(int32_t width, int32_t height, ColorRef transparent)
{
    const Surface picture = quill::test::keyedPatternPicture(width, height, transparent);
    Pixels p(width, height);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(p.at(0, y), picture.rowAddress(y), size_t(width) * 3);
    return p;
}

Pixels pixelsOf(const ImageRecord& img)
{
    Pixels p(img.width, img.height);
    for (int32_t y = 0; y < img.height; ++y)
        std::memcpy(p.at(0, y), img.rows[size_t(y)], size_t(img.width) * 3);
    return p;
}

std::unique_ptr<Surface> surfaceOf(const Pixels& pixels)
{
    auto s = std::make_unique<Surface>(pixels.width, pixels.height);
    for (int32_t y = 0; y < pixels.height; ++y)
        std::memcpy(s->rowAddress(y), pixels.at(0, y), size_t(pixels.width) * 3);
    return s;
}

ColorRef pixelAt(const ImageRecord& img, int32_t x, int32_t y)
{
    // Bytes lie as blue, green, red, so they are passed on in reverse; x and y are not checked
    // against the image.
    const uint8_t* p = img.rows[size_t(y)] + 3 * x;
    return makeColorRef(p[2], p[1], p[0]);
}

void Rig::openPicture(const Pixels& picture)
{
    composer.openPicture(std::move(*surfaceOf(picture)));
}

void Rig::placePicture()
{
    composer.readPicture();
    composer.applySize();
}

void Rig::recompose()
{
    composer.recompose();
}

::testing::AssertionResult samePixels(const Pixels& actual, const Pixels& expected)
{
    const auto rowsOf = [](const Pixels& p) {
        // The row function refers to p, so it must not outlive the two images compared.
        return PixelRows{p.width, p.height, [&p](int32_t y) { return p.at(0, y); }};
    };
    return samePixels(rowsOf(actual), rowsOf(expected));
}

} // namespace quill::test
