/*
 * Turns stored rows into 8-bit blue, green, red triples on the canvas. The row loop steps through
 * the input by the padded stride, works out how many whole pixels the remaining bytes hold, and
 * hands the row to the conversion for its bit depth. Rows are passed in stored order, and the
 * canvas's storedRow() decides where each one lands.
 */
#include "UncompressedRows.h"

#include "LittleEndian.h"

#include <algorithm>

namespace quill::bmp {
namespace {

void indexedRow(const uint8_t* in, uint32_t count, uint32_t bits, const BmpPalette& palette,
                uint8_t* out)
{
    const uint32_t valueMask = (1u << bits) - 1;
    for (uint32_t x = 0; x < count; ++x, out += 3) {
        // With 4 bits, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, so its index is the
        // low half of that byte.
        const uint64_t bitPos = uint64_t(x) * bits;
        // Pixels are packed from the most significant bit of each byte.
        const uint32_t shift = 8 - bits - uint32_t(bitPos & 7);
        const Bgr& c = palette[(in[bitPos >> 3] >> shift) & valueMask];
        out[0] = c.b;
        out[1] = c.g;
        out[2] = c.r;
    }
}

void maskedRow(const uint8_t* in, uint32_t count, uint32_t bytesPerPixel, const ChannelMasks& masks,
               uint8_t* out)
{
    for (uint32_t x = 0; x < count; ++x, in += bytesPerPixel, out += 3) {
        const uint32_t pixel = bytesPerPixel == 2 ? readU16(in) : readU32(in);
        out[0] = masks.blue.extract(pixel);
        out[1] = masks.green.extract(pixel);
        out[2] = masks.red.extract(pixel);
    }
}

} // namespace

uint64_t storedRowBytes(int32_t width, uint32_t bitsPerPixel)
{
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    return (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
}

void decodeUncompressedRows(const uint8_t* pixels, size_t size, const BmpHeader& header,
                            const BmpPalette& palette, BmpCanvas& canvas)
{
    const uint32_t bits = header.bitsPerPixel;
    const uint64_t stride = storedRowBytes(header.width, bits);
    // A zero width or depth ends here, before the division by the depth below.
    if (stride == 0)
        return;
    uint64_t offset = 0;
    for (int32_t row = 0; row < canvas.height() && offset < size; ++row, offset += stride) {
        const uint64_t rowBytes = std::min<uint64_t>(stride, size - offset);
        // Whole pixels present in this row; fewer than the width only in a cut-off last row.
        const uint32_t count =
            uint32_t(std::min<uint64_t>(uint64_t(header.width), rowBytes * 8 / bits));
        const uint8_t* in = pixels + offset;
        uint8_t* out = canvas.storedRow(row);
        switch (bits) {
        case 1:
        case 2:
        case 4:
        case 8:
            indexedRow(in, count, bits, palette, out);
            break;
        case 16:
        case 32:
            maskedRow(in, count, bits / 8, header.masks, out);
            break;
        case 24:
            // These bytes are already in the canvas's order.
            std::copy(in, in + uint64_t(count) * 3, out);
            break;
        default:
            return;
        }
    }
}

} // namespace quill::bmp
