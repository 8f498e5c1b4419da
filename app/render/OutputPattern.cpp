#include "OutputPattern.h"

#include "RenderRequest.h"

namespace quill {
namespace {

const QString NamePlaceholder = QStringLiteral("{name}");
const QString IndexPlaceholder = QStringLiteral("{index}");

} // namespace

bool holdsCoverPlaceholder(const QString& pattern)
{
    return pattern.contains(NamePlaceholder) || pattern.contains(IndexPlaceholder);
}

QString expandOutputPattern(const QString& pattern, const QString& pictureName, int index)
{
    // One pass from left to right, so that a name holding "{index}" stays as it is.
    QString expanded;
    for (qsizetype at = 0; at < pattern.size();) {
        if (QStringView(pattern).mid(at).startsWith(NamePlaceholder)) {
            expanded += pictureName;
            at += NamePlaceholder.size();
        } else if (QStringView(pattern).mid(at).startsWith(IndexPlaceholder)) {
            expanded += QString::number(index);
            at += IndexPlaceholder.size();
        } else {
            expanded += pattern[at++];
        }
    }
    return expanded;
}

QString pictureNameOf(const std::optional<QString>& picturePath)
{
    if (!picturePath)
        return QStringLiteral("sample");
    if (*picturePath == StandardStreamName)
        return QStringLiteral("stdin");
    const QString fileName = picturePath->mid(picturePath->lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace quill
