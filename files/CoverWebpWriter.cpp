#include "CoverWebpWriter.h"

#include <new>
#include <webp/encode.h>

namespace quill {

QByteArray encodeCoverWebp(const Surface& surface, std::optional<int> quality)
{
    const QImage& image = surface.image(); // rows of blue, green, red
    uint8_t* encoded = nullptr;
    const size_t size =
        quality ? WebPEncodeBGR(image.constBits(), surface.width(), surface.height(),
                                int(image.bytesPerLine()), float(*quality), &encoded)
                : WebPEncodeLosslessBGR(image.constBits(), surface.width(), surface.height(),
                                        int(image.bytesPerLine()), &encoded);
    if (size == 0) {
        WebPFree(encoded);
        throw std::bad_alloc();
    }
    QByteArray bytes(reinterpret_cast<const char*>(encoded), qsizetype(size));
    WebPFree(encoded);
    return bytes;
}

} // namespace quill
