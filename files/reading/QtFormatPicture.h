#pragma once

#include "KeyedPixels.h"
#include "Surface.h"

#include <QByteArray>
#include <QString>

namespace quill {

// Pictures in the formats of Qt's image readers: PNG (decoded by libspng,
// PngDecoder), WebP (decoded by libwebp, WebpDecoder, but for animations),
// GIF (its first frame) and whatever readers are installed.
// The window and the renderer open them alike.

// A JPEG or bitmap start (mayStartJpegOrBitmap), a WebP's, or first bytes
// that one of Qt's readers recognises: the check that lets the whole of such
// a file be read.
bool mayStartAnyPicture(const QByteArray& firstBytes);

// Opens data as openPictureBytes does. Data that starts as neither a JPEG nor
// a bitmap and that both attempts refused is then read as a PNG (decodePng),
// a still WebP (decodeWebp) or by Qt's readers. Every size is checked before the pixels are read (a
// GIF's logical screen is its size), and so is the memory that decoding
// takes besides the picture (checkDecodingMemory): a reader's image of 32 or
// 24 bits a pixel becomes the picture in its own memory, any other is
// converted a strip at a time. Pixels take the alpha rule of KeyedPixels.
// When no reader takes the data either, the bitmap attempt's failure stands
// ("Bitmap image is not valid"). JPEG and bitmap files never reach Qt's
// readers: they open as openPictureBytes opens them, or fail as there.
// `marks`, when given, records the pixels that took the transparent colour
// (none for a JPEG or a bitmap).
Surface openAnyPictureBytes(const QByteArray& data, const TransparentColor& transparent,
                            TransparentPixels* marks = nullptr);

// The same for a file, read with readPictureBytes and its bounds, any
// picture's first bytes accepted (mayStartAnyPicture). A file of 0 bytes is
// an empty picture.
Surface openAnyPictureFile(const QString& path, const TransparentColor& transparent,
                           TransparentPixels* marks = nullptr);

} // namespace quill
