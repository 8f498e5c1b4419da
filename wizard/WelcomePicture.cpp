#include "WelcomePicture.h"

#include "JpegDecoder.h"

#include <QResource>
#include <future>
#include <optional>

namespace quill {
namespace {

QImage decodeWelcomePicture()
{
    // Rendered from the sample picture by our own composer at build time and
    // decoded by our own JPEG path, so no image plugin is needed at run time.
    // A resource, not a QFile: this may run before any QObject may be made.
    const QResource resource(QStringLiteral(":/quillbox/welcome.jpg"));
    if (!resource.isValid())
        return QImage();
    const std::optional<Surface> picture = decodeJpeg(resource.uncompressedData());
    return picture ? picture->image() : QImage();
}

// The decoding started ahead, taken by the first welcomePicture.
std::future<QImage>& decodingAhead()
{
    static std::future<QImage> decoding;
    return decoding;
}

} // namespace

void startDecodingWelcomePicture()
{
    if (!decodingAhead().valid())
        decodingAhead() = std::async(std::launch::async, decodeWelcomePicture);
}

QImage welcomePicture()
{
    if (decodingAhead().valid())
        return decodingAhead().get();
    return decodeWelcomePicture();
}

} // namespace quill
