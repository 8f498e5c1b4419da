#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace quill {

// Whether data starts as a WebP file: a RIFF container of the WEBP form.
bool startsAsWebp(const QByteArray& data);

// Decodes a still WebP held in memory (lossy or lossless, with or without
// alpha) through libwebp, with the options Qt's reader uses: a picture
// without alpha straight into 24-bit rows (Format_BGR888, its row padding
// zeros), one with alpha as ARGB32 (not premultiplied) for the alpha rule
// of KeyedPixels. An animated WebP gives a null image: Qt's reader composes
// its first frame.
//
// libwebp keeps its own copy of a lossless image while it decodes it, 4
// bytes a pixel, or a half, a quarter or an eighth of that when the image's
// first transform is a palette of at most 16, 4 or 2 colours, which packs
// its pixels; the alpha of a lossy picture is such an image when it is
// compressed, counted at 4 bytes a pixel unless it is packed so (libwebp
// often needs only one), and a plane of a byte a pixel besides. That
// memory, with the sub-images of the transforms at the most they can take,
// and the fourth byte of a picture with alpha count in the decoding budget
// (checkDecodingMemory): lossless pictures open up to about 16.4 megapixels
// (13.2 with alpha), 40 with a palette of 16 colours, at any size with one
// of 4; lossy ones at any size without alpha, up to 10.8 with compressed
// alpha and 51 with alpha stored as it is.
//
// Throws "Bitmap of W × H pixels is too large" from the headers, before any
// pixel is decoded, and "Bitmap image is not valid" for data that libwebp
// does not decode, a still picture larger than a bitstream holds among it.
QImage decodeWebp(const QByteArray& data);

// The canvas of an animated WebP, as its header announces it; nothing for
// other data.
std::optional<QSize> animatedWebpCanvas(const QByteArray& data);

// What Qt's reader keeps besides its canvas, width x height pixels of 4
// bytes, while it composes the first frame of an animated WebP: its own copy
// of the file, the frame as an image of its own and libwebp's copy of that
// frame, each counted at the most they can take: a frame is at most the
// canvas and 16384 pixels a side, and is counted as a lossless one without
// a palette. Animated WebPs open up to about 5.4 megapixels.
qint64 webpAnimationReaderBytes(qint64 width, qint64 height, qint64 fileBytes);

} // namespace quill
