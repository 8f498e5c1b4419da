#include "WelcomePicture.h"

#include "JpegDecoder.h"

#include <QFile>

namespace quill {

QImage welcomePicture()
{
    // Rendered from the sample picture by our own composer at build time and
    // decoded by our own JPEG path, so no image plugin is needed at run time.
    QFile file(QStringLiteral(":/quillbox/welcome.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const std::optional<Surface> picture = decodeJpeg(file.readAll());
    return picture ? picture->image() : QImage();
}

} // namespace quill
