#pragma once

// Helpers for the composer's tests: a composer over plain field texts, a
// patterned picture with transparent pixels, and pixel access.

#include "Composer.h"
#include "Fields.h"
#include "TestFiles.h"
#include "TestPrinting.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill::test {

using quill::ColorRef;

// A plain 24-bit image, rows of blue, green, red.
struct Pixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;

    Pixels() = default;
    Pixels(int32_t w, int32_t h) : width(w), height(h), bgr(size_t(w) * size_t(h) * 3, 0) {}
    uint8_t* at(int32_t x, int32_t y) { return bgr.data() + (size_t(y) * size_t(width) + x) * 3; }
    const uint8_t* at(int32_t x, int32_t y) const
    {
        return bgr.data() + (size_t(y) * size_t(width) + x) * 3;
    }
    ColorRef color(int32_t x, int32_t y) const
    {
        const uint8_t* p = at(x, y);
        return quill::makeColorRef(p[2], p[1], p[0]);
    }
    void set(int32_t x, int32_t y, ColorRef c)
    {
        uint8_t* p = at(x, y);
        p[0] = quill::blueOf(c);
        p[1] = quill::greenOf(c);
        p[2] = quill::redOf(c);
    }
};

// keyedPatternPicture's pixels.
Pixels patternedPicture(int32_t width, int32_t height, ColorRef transparent);

// The pixels of a record's rows (through its row table), Width x Height.
Pixels pixelsOf(const quill::ImageRecord& img);

// A surface holding the pixels.
std::unique_ptr<quill::Surface> surfaceOf(const Pixels& pixels);

ColorRef pixelAt(const quill::ImageRecord& img, int32_t x, int32_t y);

// A composer over its own field values, with a picture opened the way the
// opening code does it: both images re-created at 800 x 600, then the
// picture's bitmap replaced by the decoded pixels.
struct Rig {
    quill::FieldValues fields;
    quill::Composer composer{fields};

    void set(quill::Field field, const QString& text) { fields.set(field, text); }
    void openPicture(const Pixels& picture);
    // readPicture then applySize with the size fields.
    void placePicture();
    // The three passes of a recomposition.
    void recompose();
};

// samePixels for plain images.
::testing::AssertionResult samePixels(const Pixels& actual, const Pixels& expected);

} // namespace quill::test
