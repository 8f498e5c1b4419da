#include "CoverPngWriter.h"

#include "Failure.h"
#include "Messages.h"

#include <QBuffer>
#include <QImageWriter>

namespace quill {

void checkCoverFitsPng(const Surface& cover)
{
    if (cover.width() <= 0 || cover.height() <= 0)
        throw Failure(msg::coverTooSmallForPng(cover.width(), cover.height()));
}

bool writeCoverPng(QIODevice& device, const Surface& cover)
{
    // Encoded in memory first: a device that refuses bytes is then a short
    // write like any other, instead of an error inside libpng, which would
    // print its own message.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(cover.image()))
        return false;
    return device.write(png) == png.size();
}

} // namespace quill
