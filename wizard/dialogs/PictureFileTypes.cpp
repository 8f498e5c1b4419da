#include "PictureFileTypes.h"

namespace quill {

QStringList pictureFileTypes()
{
    return {
        QStringLiteral("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)"),
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    };
}

QStringList patternsOfFileType(const QString& fileType)
{
    const qsizetype open = fileType.lastIndexOf(u'(');
    const qsizetype close = fileType.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    return fileType.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts);
}

} // namespace quill
