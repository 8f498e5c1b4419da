/*
 * Encodes a cover as PNG or BMP, chosen by the ending of its file name, and hands the content to
 * the file writer.
 */
#include "CoverFile.h"

#include "CoverBmpWriter.h"
#include "CoverPngWriter.h"

namespace quill {

CoverFormat coverFormatForName(const QString& name)
{
    return name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? CoverFormat::Png
                                                                     : CoverFormat::Bmp;
}

FileContent coverContent(const Surface& cover, CoverFormat format)
{
    if (format == CoverFormat::Png) {
        checkCoverFitsPng(cover);
        return contentOfBytes(encodeCoverPng(cover));
    }
    return coverBmpContent(cover);
}

void writeCoverFile(const QString& path, const Surface& cover)
{
    // The content is an argument, so a refused PNG throws before writeFileSafely starts.
    writeFileSafely(path, coverContent(cover, coverFormatForName(path)));
}

} // namespace quill
