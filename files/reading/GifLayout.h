#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace quill {

// What a GIF announces before its pixels: the logical screen, which Qt's
// reader allocates whole for the first frame (a screen of no width or height
// takes the first frame's extent, as there), and the part of it that the
// first frame covers when that frame asks for the screen to be restored
// after it, for which the reader keeps a second copy of those pixels.
struct GifLayout {
    qint64 screenWidth = 0;
    qint64 screenHeight = 0;
    qint64 restoredPixels = 0;
};

// The layout of data that starts as a GIF ("GIF87a" or "GIF89a"); nothing
// for other data. Blocks that end early or that cannot be walked leave
// restoredPixels at 0: Qt's reader gets no further either.
std::optional<GifLayout> readGifLayout(const QByteArray& data);

} // namespace quill
