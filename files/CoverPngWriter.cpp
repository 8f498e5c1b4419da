#include "CoverPngWriter.h"

#include "SafeFileWrite.h"

#include <QImageWriter>

namespace quill {

void writeCoverPng(const QString& path, const Surface& cover)
{
    writeFileSafely(path, [&](QIODevice& device) {
        if (cover.image().isNull())
            return true;
        QImageWriter writer(&device, "png");
        return writer.write(cover.image());
    });
}

} // namespace quill
