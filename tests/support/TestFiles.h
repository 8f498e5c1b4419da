#pragma once

#include "Failure.h"
#include "RgbaRows.h"
#include "Surface.h"
#include "TestPrinting.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Files, patterned pictures and failures: helpers shared by the suites.
namespace quill::test {

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The names in a folder, hidden ones too, without "." and "..".
QStringList entriesOf(const QString& folder);

// A character device node of the memory driver (minor 3 null, 7 full) to
// save to: made in `folder` when the tests run as root, so that a save that
// replaced it could; otherwise the system's own in /dev, which no other user
// can replace.
QString deviceNode(const QString& folder, const char* name, unsigned minor);

// A surface whose every pixel has its own colour.
Surface patternSurface(int32_t width, int32_t height);
uint8_t patternByte(int32_t x, int32_t y, int channel); // channel 0 blue, 1 green, 2 red

// A picture whose neighbouring pixels differ, with the transparent colour
// punched into a block in its lower half, into every 7th pixel of every 5th
// row and into the first eighth of its bottom row, so that transparency is
// exercised where the shadow and the reflection meet the picture.
Surface keyedPatternPicture(int32_t width, int32_t height, ColorRef transparent);

// What the alpha rule makes of an image, worked out pixel by pixel from Qt's
// ARGB32: pixels with alpha below 128 take the transparent colour, all others
// their own colour without alpha.
Surface keyedByHand(const QImage& image, ColorRef transparent);

// Rows of 24-bit pixels, blue, green, red, as samePixels reads them.
struct PixelRows {
    int32_t width = 0;
    int32_t height = 0;
    std::function<const uint8_t*(int32_t y)> row;
};

// The same size and the same pixels; otherwise the sizes, or how many pixels
// differ and the first that does (row by row), with both its colours.
::testing::AssertionResult samePixels(const PixelRows& actual, const PixelRows& expected);
::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected);

// Every row of the picture as an image of Format_RGBA8888 (not
// premultiplied); a null image for a picture of no pixels.
QImage imageOfRows(const RgbaRows& rows);

// A PNG file's bytes, made by Qt.
QByteArray pngBytes();
// The image in one of Qt's formats ("PNG", "GIF" ...), or a failed test.
QByteArray encoded(const QImage& image, const char* format);

// The message of the Failure that `f` throws, or nothing if it throws none.
template <typename F> std::optional<QString> failureOf(F&& f)
{
    try {
        f();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace quill::test
