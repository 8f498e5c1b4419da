/*
 * Turns the first bytes of a bitmap file into a checked BmpHeader. parseBmpHeader picks the family
 * from the information header's size, readInfo gathers that family's fields into RawInfo, and
 * codingOf accepts or refuses the pairing of compression and bit count. Sign, size, masks and
 * palette extent are then settled in that order, with headersEnd moving past any masks that follow
 * the header to where the palette starts. A failed check throws, so a caller never receives a
 * partly filled header.
 */
#include "BmpHeader.h"

#include "BmpRefusal.h"
#include "LittleEndian.h"
#include "Surface.h"

#include <algorithm>
#include <limits>

namespace quill::bmp {
namespace {

constexpr uint32_t FileHeaderBytes = 14;

// Compression codes of the information header.
enum : uint32_t {
    CodeRgb = 0,
    CodeRle8 = 1,
    CodeRle4 = 2,
    CodeBitFields = 3, // OS/2 2.x: Huffman 1-D
    CodeJpeg = 4,      // OS/2 2.x: RLE24
    CodePng = 5,
    CodeAlphaBitFields = 6,
    CodeCmyk = 11,
    CodeCmykRle8 = 12,
    CodeCmykRle4 = 13,
};

HeaderFamily familyOf(uint32_t headerBytes)
{
    switch (headerBytes) {
    case 12:
        return HeaderFamily::Os2Core;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return HeaderFamily::Windows;
    default:
        // 40, 52 and 56 lie in this range too, but their own cases have taken them. 16, 48 and 64
        // end here as Os2Info; 13 or 65 is refused.
        if (headerBytes >= 16 && headerBytes <= 64)
            return HeaderFamily::Os2Info;
        refuse(Refusal::BadHeader, "unknown information header size");
    }
}

// The information header's raw fields; absent ones (short OS/2 2.x headers) are 0.
struct RawInfo {
    int64_t width = 0;
    // Held in 64 bits so that negating a negative height cannot overflow.
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = CodeRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};
};

RawInfo readInfo(const uint8_t* info, uint32_t headerBytes, HeaderFamily family)
{
    RawInfo raw;
    // Sizes are unsigned 16-bit here, so this family is never top-down. Compression and colorsUsed
    // keep their defaults, which leads to plain rows and a palette sized by the bit count.
    if (family == HeaderFamily::Os2Core) {
        raw.width = readU16(info + 4);
        raw.height = readU16(info + 6);
        raw.planes = readU16(info + 8);
        raw.bitsPerPixel = readU16(info + 10);
        return raw;
    }
    // A field counts as present only when the header reaches its last byte: a 16-byte header has
    // no compression field (16 < 20) and stays CodeRgb. The fields up to offset 15 need no test,
    // since familyOf lets no shorter header but the 12-byte one through.
    const auto has = [headerBytes](uint32_t offset, uint32_t bytes) {
        return headerBytes >= offset + bytes;
    };
    raw.width = readI32(info + 4);
    raw.height = readI32(info + 8);
    raw.planes = readU16(info + 12);
    raw.bitsPerPixel = readU16(info + 14);
    if (has(16, 4))
        raw.compression = readU32(info + 16);
    if (has(32, 4))
        raw.colorsUsed = readU32(info + 32);
    // A 64-byte Os2Info header is long enough to pass the length test as well, so the family
    // decides whether these bytes are masks.
    if (family == HeaderFamily::Windows && has(40, 12)) {
        for (int i = 0; i < 3; ++i)
            raw.masks[i] = readU32(info + 40 + 4 * i);
    }
    return raw;
}

bool isPlainDepth(uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
           bits == 32;
}

// Ties each compression code to the bit counts it allows; every path returns or throws. Afterwards
// the bit count is 4 or 8 for RLE, 16 or 32 for bit fields and one of isPlainDepth's values
// otherwise, which parseBmpHeader relies on when it shifts by it.
PixelCoding codingOf(const RawInfo& raw, HeaderFamily family)
{
    const uint32_t bits = raw.bitsPerPixel;
    switch (raw.compression) {
    case CodeRgb:
        if (bits == 64)
            refuse(Refusal::Unsupported, "64 bits per pixel");
        if (!isPlainDepth(bits))
            refuse(Refusal::BadHeader, "bit count out of range");
        return PixelCoding::Plain;
    case CodeRle8:
        if (bits != 8)
            refuse(Refusal::BadHeader, "RLE8 without 8 bits per pixel");
        return PixelCoding::Rle8;
    case CodeRle4:
        if (bits != 4)
            refuse(Refusal::BadHeader, "RLE4 without 4 bits per pixel");
        return PixelCoding::Rle4;
    case CodeBitFields:
        if (family == HeaderFamily::Os2Info)
            refuse(Refusal::Unsupported, "OS/2 Huffman 1-D coding");
        if (bits != 16 && bits != 32)
            refuse(Refusal::BadHeader, "bit fields without 16 or 32 bits per pixel");
        return PixelCoding::BitFields;
    // Gives the same coding as CodeBitFields; parseBmpHeader looks at the raw code again to learn
    // that a fourth mask follows a 40-byte header.
    case CodeAlphaBitFields:
        if (family == HeaderFamily::Os2Info)
            refuse(Refusal::BadHeader, "unknown compression");
        if (bits != 16 && bits != 32)
            refuse(Refusal::BadHeader, "bit fields without 16 or 32 bits per pixel");
        return PixelCoding::BitFields;
    case CodeJpeg:
        refuse(Refusal::Unsupported,
               family == HeaderFamily::Os2Info ? "OS/2 RLE24 coding" : "embedded JPEG");
    case CodePng:
        refuse(Refusal::Unsupported, "embedded PNG");
    case CodeCmyk:
    case CodeCmykRle8:
    case CodeCmykRle4:
        refuse(Refusal::Unsupported, "CMYK pixels");
    default:
        refuse(Refusal::BadHeader, "unknown compression");
    }
}

} // namespace

BmpHeader parseBmpHeader(const uint8_t* data, size_t size)
{
    if (size < FileHeaderBytes)
        refuse(Refusal::Truncated, "file header cut short");
    if (data[0] != 'B' || data[1] != 'M')
        refuse(Refusal::BadHeader, "no BM signature");
    const uint32_t pixelOffset = readU32(data + 10);

    if (size < FileHeaderBytes + 4)
        refuse(Refusal::Truncated, "information header size cut short");
    const uint32_t headerBytes = readU32(data + FileHeaderBytes);
    BmpHeader header;
    // Judged before the length check, so an unknown header size is BadHeader even in a file that
    // is also too short for it.
    header.family = familyOf(headerBytes);
    // Remaining bytes are compared, never end offsets summed: size >= 18 here.
    if (size - FileHeaderBytes < headerBytes)
        refuse(Refusal::Truncated, "information header cut short");

    const RawInfo raw = readInfo(data + FileHeaderBytes, headerBytes, header.family);
    if (raw.planes != 1)
        refuse(Refusal::BadHeader, "plane count is not 1");
    header.coding = codingOf(raw, header.family);
    header.bitsPerPixel = raw.bitsPerPixel;

    if (raw.width < 0)
        refuse(Refusal::BadHeader, "negative width");
    // -2147483648 has no positive counterpart, so it names no height at all.
    if (raw.height == std::numeric_limits<int32_t>::min())
        refuse(Refusal::BadHeader, "height -2147483648");
    header.topDown = raw.height < 0;
    header.width = int32_t(raw.width);
    // Negation fits because the lowest value is already refused: -2147483647 becomes 2147483647.
    header.height = int32_t(header.topDown ? -raw.height : raw.height);
    if (header.topDown &&
        (header.coding == PixelCoding::Rle8 || header.coding == PixelCoding::Rle4))
        refuse(Refusal::BadHeader, "run-length coded rows stored top-down");

    // Before anything is read or allocated on the strength of the size.
    checkBitmapSize(header.width, header.height);

    // Bit-field masks: inside a 52-byte or longer header, or else right after it.
    uint64_t headersEnd = uint64_t(FileHeaderBytes) + headerBytes;
    if (header.coding == PixelCoding::BitFields) {
        uint32_t red = raw.masks[0], green = raw.masks[1], blue = raw.masks[2];
        // Only a 40-byte header gets here, as codingOf refuses bit fields for Os2Info. The alpha
        // mask is not read, but its 4 bytes still move the palette: it starts at 14 + 40 + 16 = 70
        // instead of 66.
        if (headerBytes < 52) {
            const uint32_t maskBytes = raw.compression == CodeAlphaBitFields ? 16 : 12;
            if (size - headersEnd < maskBytes)
                refuse(Refusal::Truncated, "bit-field masks cut short");
            red = readU32(data + headersEnd);
            green = readU32(data + headersEnd + 4);
            blue = readU32(data + headersEnd + 8);
            headersEnd += maskBytes;
        }
        header.masks = makeChannelMasks(red, green, blue, header.bitsPerPixel);
    } else if (header.bitsPerPixel == 16 || header.bitsPerPixel == 32) {
        header.masks = defaultChannelMasks(header.bitsPerPixel);
    }

    // Equality passes and leaves no room for a palette. The check also keeps pixelOffset -
    // headersEnd below from wrapping around. An offset past the end of the file is accepted here.
    if (pixelOffset < headersEnd)
        refuse(Refusal::BadHeader, "pixel data offset inside the headers");
    header.paletteOffset = uint32_t(headersEnd);
    header.pixelOffset = pixelOffset;
    header.paletteEntryBytes = header.family == HeaderFamily::Os2Core ? 3 : 4;

    // The palette holds the colours used, 2^bits when the header says 0 or
    // has no such field; entries past 2^bits can never be addressed and are
    // skipped, and the pixel data offset may cut the palette shorter still.
    // Pixels of 16 bits or more ignore any palette.
    if (header.bitsPerPixel <= 8) {
        const uint32_t addressable = 1u << header.bitsPerPixel;
        // With 4 bits and 300 colours used, 16 entries count. With 8 bits, 0 colours used,
        // headersEnd 54 and pixelOffset 454, the 256 addressable entries shrink to (454 - 54) / 4
        // = 100.
        uint32_t entries =
            raw.colorsUsed == 0 ? addressable : std::min(raw.colorsUsed, addressable);
        const uint64_t roomBeforePixels = (pixelOffset - headersEnd) / header.paletteEntryBytes;
        entries = uint32_t(std::min<uint64_t>(entries, roomBeforePixels));
        // Unlike missing pixels, a palette that the file itself cuts short is refused: 100 entries
        // of 4 bytes from offset 54 need a file of at least 454 bytes. Passing this gives
        // readPalette the bounds it expects.
        if ((size - headersEnd) / header.paletteEntryBytes < entries)
            refuse(Refusal::Truncated, "palette cut short");
        header.paletteEntries = entries;
    }
    return header;
}

} // namespace quill::bmp
