/*
 * Path and descriptor reads both feed one decoding chain, JPEG before bitmap.
 */
#include "PictureOpener.h"

#include "BmpReader.h"
#include "JpegDecoder.h"
#include "PictureBytes.h"

namespace quill {

Surface openPictureFile(const QString& path)
{
    return openPictureBytes(readPictureBytes(path));
}

Surface openPictureStream(int fd)
{
    return openPictureBytes(readPictureStream(fd));
}

Surface openPictureBytes(const QByteArray& data)
{
    // A Failure thrown here, as for an oversized JPEG, skips the bitmap attempt.
    if (std::optional<Surface> jpeg = decodeJpeg(data))
        return std::move(*jpeg);
    return decodeBmp(data);
}

} // namespace quill
