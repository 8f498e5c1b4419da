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

QByteArray encodeCoverPng(const Surface& cover)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(cover.image()))
        throw Failure(msg::streamWriteError());
    return png;
}

} // namespace quill
