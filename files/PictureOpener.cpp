/*
 * Reads the whole file into memory, then tries it as a JPEG and, failing that, as a bitmap.
 */
#include "PictureOpener.h"

#include "BmpReader.h"
#include "JpegDecoder.h"
#include "PictureBytes.h"

namespace quill {

Surface openPictureFile(const QString& path)
{
    const QByteArray data = readPictureBytes(path);
    if (std::optional<Surface> jpeg = decodeJpeg(data))
        return std::move(*jpeg);
    return decodeBmp(data);
}

} // namespace quill
