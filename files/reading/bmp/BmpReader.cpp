/*
 * Takes a bitmap from bytes to a finished Surface. The header is parsed first, because the
 * palette, the canvas and the choice between the two row decoders all rest on the ranges it has
 * checked; the chosen decoder then fills the black canvas.
 */
#include "BmpReader.h"

#include "BmpCanvas.h"
#include "BmpHeader.h"
#include "BmpPalette.h"
#include "RleRows.h"
#include "UncompressedRows.h"

namespace quill {

Surface decodeBmp(const QByteArray& data)
{
    if (data.isEmpty())
        return Surface();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t size = size_t(data.size());

    const bmp::BmpHeader header = bmp::parseBmpHeader(bytes, size);
    // Tested after parsing, so a broken header is refused even when a side is 0, and before the
    // canvas, which needs both sides to be at least 1.
    if (header.width == 0 || header.height == 0)
        return Surface();
    const bmp::BmpPalette palette = bmp::readPalette(bytes, size, header);

    bmp::BmpCanvas canvas(header.width, header.height, header.topDown);
    // The pixel data may start past the end of a cut-off file: then there is none.
    const size_t pixelBytes = header.pixelOffset < size ? size - header.pixelOffset : 0;
    // Without pixel data the pointer stays at the start of the file, so no address past its end is
    // formed.
    const uint8_t* pixels = bytes + (pixelBytes > 0 ? header.pixelOffset : 0);
    switch (header.coding) {
    case bmp::PixelCoding::Rle8:
    case bmp::PixelCoding::Rle4:
        bmp::decodeRleRows(pixels, pixelBytes, header.bitsPerPixel, palette, canvas);
        break;
    case bmp::PixelCoding::Plain:
    case bmp::PixelCoding::BitFields:
        bmp::decodeUncompressedRows(pixels, pixelBytes, header, palette, canvas);
        break;
    }
    return Surface::fromImage(canvas.image());
}

} // namespace quill
