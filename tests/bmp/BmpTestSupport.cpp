/*
 * Makes bitmap files in memory for the tests and turns decoded surfaces into values that are easy
 * to compare. On the way in, the row helpers pack pixels into bytes, and the file writer puts
 * headers, masks, palette and those bytes together without checking that the fields agree. On the
 * way out, single pixels are read as 0xRRGGBB, and the list and text forms are built from them.
 * The test palette ties both ends together, since a picture written with it can be read back as
 * digits.
 */
#include "BmpTestSupport.h"

#include "BmpReader.h"
#include "Failure.h"

#include <algorithm>

namespace quill::test {
namespace {

// Writes the low byte first whatever the host's byte order, so 0x1234 becomes 34 12.
void putU16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void putU32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void padTo4(QByteArray& row)
{
    while (row.size() % 4 != 0)
        row.append('\0');
}

} // namespace

// The information header, masks and palette are collected first, because the pixel offset and file
// size written ahead of them depend on their length.
QByteArray BmpFile::bytes() const
{
    QByteArray info;
    // Only the number written here can lie; the layout and the real length still follow
    // headerBytes.
    putU32(info, headerSizeField.value_or(headerBytes));
    if (headerBytes == 12) {
        putU16(info, uint16_t(width));
        putU16(info, uint16_t(height));
        putU16(info, planes);
        putU16(info, bitsPerPixel);
    } else {
        putU32(info, uint32_t(width));
        putU32(info, uint32_t(height));
        putU16(info, planes);
        putU16(info, bitsPerPixel);
        putU32(info, compression);
        putU32(info, uint32_t(pixels.size())); // image size
        putU32(info, 2835);                    // 72 dpi
        putU32(info, 2835);
        putU32(info, colorsUsed);
        putU32(info, 0); // colours important
        // All four mask slots are filled here, with 0 for masks not given and masks after the
        // fourth left out.
        if (headerBytes >= 52) {
            for (size_t i = 0; i < 4; ++i)
                putU32(info, i < masks.size() ? masks[i] : 0);
        }
        // The fields before the masks take 40 bytes. A longer header is filled up with zeros and a
        // shorter one is cut, so 52 keeps three masks and drops the fourth.
        info.resize(qsizetype(headerBytes), '\0');
    }
    if (headerBytes < 52) {
        for (uint32_t mask : masks)
            putU32(info, mask);
    }
    for (uint32_t rgb : palette) {
        info.append(char(rgb & 0xFF));
        info.append(char((rgb >> 8) & 0xFF));
        info.append(char((rgb >> 16) & 0xFF));
        if (headerBytes != 12)
            info.append('\0');
    }

    // 14 is the length of the file header. With a 40-byte header and 16 colours the pixels start
    // at 14 + 40 + 64 = 118.
    const uint32_t offset = pixelOffset.value_or(uint32_t(14 + info.size()));
    QByteArray file = signature;
    putU32(file, uint32_t(14 + info.size() + pixels.size()));
    putU32(file, 0);
    putU32(file, offset);
    file.append(info);
    // Fills a gap only when the offset lies past the palette. A smaller offset adds nothing, so
    // the field then points into the headers or palette while the pixels still follow them.
    while (uint32_t(file.size()) < offset)
        file.append('\0');
    file.append(pixels);
    return file;
}

// Packs the first index into the highest bits: at 1 bit, the indices 1, 0, 1 give 0xA0 and three
// pad bytes. The depth must be 1, 2, 4 or 8 so that a byte fills exactly, and each index must fit
// the depth, since extra bits would spill into its neighbour.
QByteArray indexRow(const std::vector<uint8_t>& indices, uint32_t bitsPerPixel)
{
    QByteArray row;
    uint32_t acc = 0, filled = 0;
    for (uint8_t index : indices) {
        acc = (acc << bitsPerPixel) | index;
        filled += bitsPerPixel;
        if (filled == 8) {
            row.append(char(acc));
            acc = 0;
            filled = 0;
        }
    }
    if (filled > 0)
        row.append(char(acc << (8 - filled)));
    padTo4(row);
    return row;
}

QByteArray bgrRow(const std::vector<uint32_t>& rgb)
{
    QByteArray row;
    for (uint32_t c : rgb) {
        row.append(char(c & 0xFF));
        row.append(char((c >> 8) & 0xFF));
        row.append(char((c >> 16) & 0xFF));
    }
    padTo4(row);
    return row;
}

QByteArray wordsRow(const std::vector<uint32_t>& pixels, uint32_t bitsPerPixel)
{
    QByteArray row;
    for (uint32_t p : pixels) {
        // Any depth other than 16 is written as 32-bit words.
        if (bitsPerPixel == 16)
            putU16(row, uint16_t(p));
        else
            putU32(row, p);
    }
    padTo4(row);
    return row;
}

uint32_t rgbAt(const Surface& surface, int32_t x, int32_t y)
{
    // A surface row holds 3 bytes per pixel, blue first.
    const uint8_t* p = surface.rowAddress(y) + 3 * x;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

std::vector<uint32_t> allPixels(const Surface& surface)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < surface.height(); ++y)
        for (int32_t x = 0; x < surface.width(); ++x)
            out.push_back(rgbAt(surface, x, y));
    return out;
}

std::vector<uint32_t> testPalette()
{
    std::vector<uint32_t> colours;
    // Red rises and green falls by 15 per entry, from 0x0FFF40 to 0xF01E40, so neither leaves its
    // byte. The fixed blue of 0x40 keeps every entry different from black.
    for (uint32_t i = 0; i < 16; ++i)
        colours.push_back(((i + 1) * 15) << 16 | (255 - i * 15) << 8 | 0x40);
    return colours;
}

std::vector<std::string> pictureText(const Surface& surface)
{
    const std::vector<uint32_t> colours = testPalette();
    std::vector<std::string> rows;
    for (int32_t y = 0; y < surface.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < surface.width(); ++x) {
            const uint32_t c = rgbAt(surface, x, y);
            const auto it = std::find(colours.begin(), colours.end(), c);
            row += c == 0                ? '.'
                   : it == colours.end() ? '?'
                                         : "0123456789abcdef"[it - colours.begin()];
        }
        rows.push_back(row);
    }
    return rows;
}

// Only a Failure becomes text; any other exception passes through to the calling test.
QString outcomeOf(const QByteArray& file)
{
    try {
        const Surface surface = decodeBmp(file);
        return QStringLiteral("decoded %1 x %2").arg(surface.width()).arg(surface.height());
    } catch (const Failure& failure) {
        return failure.message();
    }
}

} // namespace quill::test
