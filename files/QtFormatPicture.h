#pragma once

#include "KeyedPixels.h"
#include "Surface.h"

#include <QByteArray>

namespace quill {

// Pictures in the formats of Qt's image readers: PNG (decoded by libspng,
// PngDecoder), GIF (its first frame) and whatever readers are installed.
// Only the renderer opens them; the wizard keeps to JPEG and bitmap files.

// A JPEG or bitmap start (mayStartJpegOrBitmap), or first bytes that one of
// Qt's readers recognises: the check that lets the whole of such a file be read.
bool mayStartAnyPicture(const QByteArray& firstBytes);

// Opens data as openPictureBytes does. Data that starts as neither a JPEG nor
// a bitmap and that both attempts refused is then read as a PNG (decodePng)
// or by Qt's readers. Every size is checked before the pixels are read (a
// GIF's logical screen is its size), and so is the memory that decoding
// takes besides the picture (checkDecodingMemory): a reader's image of 32 or
// 24 bits a pixel becomes the picture in its own memory, any other is
// converted a strip at a time. Pixels take the alpha rule of KeyedPixels.
// When no reader takes the data either, the bitmap attempt's failure stands
// ("Bitmap image is not valid"). JPEG and bitmap files never reach Qt's
// readers: they open exactly as in the wizard, or fail as there.
Surface openAnyPictureBytes(const QByteArray& data, const TransparentColour& transparent);

} // namespace quill
