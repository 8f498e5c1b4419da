#pragma once

#include "Surface.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quill::test {

// A bitmap file described field by field, so that a test can make any
// variant, valid or hostile, and change exactly the field it is about.
struct BmpFile {
    QByteArray signature = "BM";
    uint32_t headerBytes = 40; // 12 writes the OS/2 1.x layout; other sizes the Windows one
    // The size written in the header's first field, when it should lie.
    std::optional<uint32_t> headerSizeField;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    // Red, green, blue (and alpha): inside a header of 52 bytes or more,
    // otherwise right after the header.
    std::vector<uint32_t> masks;
    // Palette entries as 0xRRGGBB: 3 bytes each in the OS/2 1.x layout, 4 otherwise.
    std::vector<uint32_t> palette;
    QByteArray pixels;
    // Where the pixels start; by default right after the palette.
    std::optional<uint32_t> pixelOffset;

    QByteArray bytes() const;
};

// Bytes in file order; rows of packed indices and 24-bit BGR rows padded to 4 bytes.
QByteArray indexRow(const std::vector<uint8_t>& indices, uint32_t bitsPerPixel);
QByteArray bgrRow(const std::vector<uint32_t>& rgb);
QByteArray wordsRow(const std::vector<uint32_t>& pixels, uint32_t bitsPerPixel);

// The pixel at (x, y) of a decoded surface as 0xRRGGBB; row 0 is the top row.
uint32_t rgbAt(const Surface& surface, int32_t x, int32_t y);

// Every pixel of the surface, row by row from the top, as 0xRRGGBB.
std::vector<uint32_t> allPixels(const Surface& surface);

// Sixteen distinct colours, none of them black, for indexed test pictures.
std::vector<uint32_t> testPalette();

// A decoded picture as text, one string per row from the top: a pixel of
// testPalette() colour i shows as the hex digit i, black as '.', anything
// else as '?'.
std::vector<std::string> pictureText(const Surface& surface);

// The outcome of decodeBmp in words: "decoded W x H", or the failure's message.
QString outcomeOf(const QByteArray& file);

} // namespace quill::test
