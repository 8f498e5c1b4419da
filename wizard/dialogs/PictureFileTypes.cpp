/*
 * Writes the type lines that the picture dialogs list and takes them apart again. A type is one
 * text, a label and then its patterns in parentheses with ';' between them, and patternsOfFileType
 * undoes that form. The "All" line and withExtensionOfFileType both rely on it, so a change to the
 * form has to be made on both sides.
 */
#include "PictureFileTypes.h"

#include <QImageReader>
#include <algorithm>

namespace quill {
namespace {

QString patternFor(const QByteArray& suffix)
{
    return QStringLiteral("*.") + QString::fromLatin1(suffix);
}

// The suffixes of the formats Qt's installed readers take besides those
// listed by name, sorted.
QStringList otherReaderPatterns()
{
    static const QByteArrayList named = {"jpg", "jpeg", "bmp", "ico", "png", "gif"};
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QByteArray suffix = format.toLower();
        if (!named.contains(suffix))
            patterns << patternFor(suffix);
    }
    patterns.sort();
    patterns.removeDuplicates();
    return patterns;
}

} // namespace

QStringList pictureFileTypes()
{
    QStringList types = {
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
        QStringLiteral("PNG Image File (*.png)"),
        QStringLiteral("GIF Image File (*.gif)"),
    };
    const QStringList others = otherReaderPatterns();
    if (!others.isEmpty())
        types << QStringLiteral("Other Pictures (%1)").arg(others.join(u';'));
    // Gathered before the "All" line goes in front, so that line holds the patterns of the others.
    QStringList all;
    for (const QString& type : types)
        all << patternsOfFileType(type);
    types.prepend(QStringLiteral("All (%1)").arg(all.join(u';')));
    return types;
}

QStringList coverFileTypes()
{
    return {
        QStringLiteral("BMP (*.bmp)"),
        QStringLiteral("PNG (*.png)"),
        QStringLiteral("JPEG (*.jpg;*.jpeg)"),
        QStringLiteral("WebP (*.webp)"),
    };
}

QString withExtensionOfFileType(const QString& name, const QString& fileType)
{
    const QStringList patterns = patternsOfFileType(fileType);
    if (patterns.isEmpty() || !patterns.front().startsWith(QLatin1String("*.")))
        return name;
    const QString extension = patterns.front().mid(1);
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    QString stem = name;
    // In ".cover" the dot is at 0 and the missing slash at -1, so 0 > 0 fails and the name becomes
    // ".cover.bmp"; a dot in a folder's name fails too. "Cover." leaves an empty tail, which
    // all_of accepts, and gives "Cover.bmp".
    if (dot > slash + 1) {
        const QString own = name.mid(dot + 1);
        const bool isExtension =
            std::all_of(own.begin(), own.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (isExtension)
            stem = name.left(dot);
    }
    return stem + extension;
}

QStringList patternsOfFileType(const QString& fileType)
{
    // The last pair counts, so a label may hold parentheses itself. A missing one is -1 and gives
    // an empty list.
    const qsizetype open = fileType.lastIndexOf(u'(');
    const qsizetype close = fileType.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    return fileType.mid(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts);
}

} // namespace quill
