/*
 * Encodes small pictures with libwebp and then makes the result claim other dimensions than its
 * pixel data has. For a still picture claimSize overwrites the size inside the lossless bitstream.
 * For an animation the container is built by hand around one encoded frame, and only its canvas
 * carries the claimed size.
 */
#include "WebpFixtures.h"

#include <QtEndian>
#include <webp/encode.h>

namespace quill::test {
namespace {

QByteArray taken(uint8_t* encoded, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(encoded), qsizetype(size));
    // The encoder allocated this buffer, so it is released here, after the copy.
    WebPFree(encoded);
    return bytes;
}

// A lossless bitstream's header, after its signature byte: 14 bits of width
// less one, 14 of height less one, then alpha and version.
void claimSize(QByteArray& webp, int width, int height)
{
    const qsizetype at = webp.indexOf("VP8L") + 8 + 1;
    uint32_t bits = qFromLittleEndian<quint32>(webp.constData() + at);
    // The top 4 bits, alpha and version, stay as they were. 16 by 16 is stored as 15 | 15 << 14 =
    // 245775. Each side must be 1 to 16384, or its bits spill over into the next field.
    bits = (bits & ~((1u << 28) - 1)) | uint32_t(width - 1) | (uint32_t(height - 1) << 14);
    qToLittleEndian(bits, webp.data() + at);
}

void append24(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)).append(char(value >> 16));
}

QByteArray chunk(const char* type, const QByteArray& body)
{
    QByteArray out(type, 4);
    char size[4];
    qToLittleEndian(quint32(body.size()), size);
    out.append(size, 4).append(body);
    // The size written above leaves this padding byte out, as RIFF requires.
    if (body.size() % 2 != 0)
        out.append('\0');
    return out;
}

} // namespace

QByteArray makeWebp(const QImage& image, std::optional<int> quality)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    uint8_t* encoded = nullptr;
    const size_t size = quality
                            ? WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                             int(rgba.bytesPerLine()), float(*quality), &encoded)
                            : WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                                     int(rgba.bytesPerLine()), &encoded);
    return taken(encoded, size);
}

QByteArray losslessWebpClaiming(int width, int height, int colors, bool alpha)
{
    QImage image(16, 16, QImage::Format_RGBA8888);
    // colors must be at least 1. As 7 and 256 share no factor, up to 256 colours get different
    // greens: number 100 gets 700 % 256 = 188.
    for (int i = 0; i < 256; ++i)
        image.setPixelColor(i % 16, i / 16,
                            QColor(255, (i % colors) * 7 % 256, 0, alpha ? 128 : 255));
    QByteArray webp = makeWebp(image);
    claimSize(webp, width, height);
    return webp;
}

QByteArray animatedWebpClaiming(int width, int height)
{
    QImage red(16, 16, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    const QByteArray still = makeWebp(red);
    // Taken from the tag on, so the frame gets the whole VP8L chunk without the still picture's
    // RIFF header.
    const QByteArray frameData = still.mid(still.indexOf("VP8L"));

    QByteArray canvas(4, '\0');
    canvas[0] = 0x02; // animation
    append24(canvas, uint32_t(width - 1));
    append24(canvas, uint32_t(height - 1));
    QByteArray animation(4, '\0'); // background colour
    animation.append("\0\0", 2);   // loops without end
    QByteArray frame;
    append24(frame, 0); // left / 2
    append24(frame, 0); // top / 2
    // The frame's true width and height of 16, each stored less one.
    append24(frame, 15);
    append24(frame, 15);
    append24(frame, 100); // milliseconds
    frame.append('\0');   // alpha-blended, not disposed
    const QByteArray body = QByteArray("WEBP") + chunk("VP8X", canvas) + chunk("ANIM", animation) +
                            chunk("ANMF", frame + frameData);
    char size[4];
    // The RIFF size counts from WEBP on, without the 8 bytes of the tag and the size itself.
    qToLittleEndian(quint32(body.size()), size);
    return QByteArray("RIFF") + QByteArray(size, 4) + body;
}

} // namespace quill::test
