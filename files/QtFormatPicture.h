#pragma once

#include "Color.h"
#include "Surface.h"

#include <QByteArray>
#include <functional>

namespace quill {

// Pictures in the formats of Qt's image readers: PNG, GIF (its first frame)
// and whatever readers are installed. Only the renderer opens them; the
// wizard keeps to JPEG and bitmap files.

// A JPEG or bitmap start (mayStartJpegOrBitmap), or first bytes that one of
// Qt's readers recognises: the check that lets the whole of such a file be read.
bool mayStartAnyPicture(const QByteArray& firstBytes);

// The colour that stands for transparency: asked for only when a picture
// has pixels that need it.
using TransparentColour = std::function<ColorRef()>;

// Opens data as openPictureBytes does. Data that starts as neither a JPEG nor
// a bitmap and that both attempts refused is then read by Qt's readers,
// within the bitmap limit (checked on the size a reader announces before the
// pixels are read, and as the readers' own allocation limit). Pixels whose
// alpha is below half become the transparent colour, so that the cover
// shows through them; all others are drawn opaque, with their own colour.
// When no reader takes the data either, the bitmap attempt's failure stands
// ("Bitmap image is not valid"). JPEG and bitmap files never reach Qt's
// readers: they open exactly as in the wizard, or fail as there.
Surface openAnyPictureBytes(const QByteArray& data, const TransparentColour& transparent);

} // namespace quill
