#include "OutputPattern.h"

#include "RenderRequest.h"

namespace quill {
namespace {

const QString NamePlaceholder = QStringLiteral("{name}");
const QString IndexPlaceholder = QStringLiteral("{index}");
const QString PaddedIndexStart = QStringLiteral("{index:");

// A "{index:...}" placeholder: how many characters it spans and the digits
// it pads to, 0 when it is malformed.
struct PaddedIndex {
    qsizetype length = 0;
    int digits = 0;
};

// ASSUMPTION: `text` starts with PaddedIndexStart.
PaddedIndex paddedIndexAt(QStringView text)
{
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (close < 0)
        return {text.size(), 0};
    const QStringView width = text.mid(PaddedIndexStart.size(), close - PaddedIndexStart.size());
    PaddedIndex field{close + 1, 0};
    if (width.size() < 2 || width.size() > 3 || width[0] != QLatin1Char('0'))
        return field;
    for (const QChar c : width.mid(1)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return field;
    }
    const int digits = width.mid(1).toInt();
    field.digits = digits >= 1 && digits <= MaxIndexDigits ? digits : 0;
    return field;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

bool continuesAWord(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// How many characters the text that looks like a field spans at the start of
// `text`: a brace, a word that begins with a letter (then letters, digits,
// '_' or '-') with blanks around it, and either a closing brace or a colon
// and anything up to one. 0 when `text` starts with no such thing, so that a
// name's own braces ("{}", "{1}", "{my cover}") stay as they are.
// ASSUMPTION: `text` starts with '{'.
qsizetype fieldLikeLength(QStringView text)
{
    qsizetype at = 1;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at >= text.size() || !text[at].isLetter())
        return 0;
    while (at < text.size() && continuesAWord(text[at]))
        ++at;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at < text.size() && text[at] == QLatin1Char(':'))
        at = text.indexOf(QLatin1Char('}'), at);
    if (at < 0 || at >= text.size() || text[at] != QLatin1Char('}'))
        return 0;
    return at + 1;
}

} // namespace

bool holdsCoverPlaceholder(const QString& pattern)
{
    return pattern.contains(NamePlaceholder) || pattern.contains(IndexPlaceholder) ||
           pattern.contains(PaddedIndexStart);
}

QString outputPatternProblem(const QString& pattern)
{
    // Fields are found as expandOutputPattern finds them: "{name}" is never
    // part of another.
    for (qsizetype at = 0; at < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(at);
        if (rest.startsWith(NamePlaceholder)) {
            at += NamePlaceholder.size();
        } else if (rest.startsWith(IndexPlaceholder)) {
            at += IndexPlaceholder.size();
        } else if (rest.startsWith(PaddedIndexStart)) {
            const PaddedIndex field = paddedIndexAt(rest);
            if (field.digits == 0)
                return QStringLiteral("%1 in the output is not {index} nor {index:0N} with N "
                                      "from 1 to %2, as in {index:03}")
                    .arg(rest.left(field.length))
                    .arg(MaxIndexDigits);
            at += field.length;
        } else if (const qsizetype length =
                       rest.startsWith(QLatin1Char('{')) ? fieldLikeLength(rest) : 0) {
            return QStringLiteral("%1 in the output is not a field; the fields are %2, %3 and "
                                  "{index:0N}, as in {index:03}")
                .arg(rest.left(length), NamePlaceholder, IndexPlaceholder);
        } else {
            ++at;
        }
    }
    return QString();
}

QString expandOutputPattern(const QString& pattern, const QString& pictureName, int index)
{
    // One pass from left to right, so that a name holding "{index}" stays as it is.
    QString expanded;
    for (qsizetype at = 0; at < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(at);
        if (rest.startsWith(NamePlaceholder)) {
            expanded += pictureName;
            at += NamePlaceholder.size();
        } else if (rest.startsWith(IndexPlaceholder)) {
            expanded += QString::number(index);
            at += IndexPlaceholder.size();
        } else if (rest.startsWith(PaddedIndexStart)) {
            const PaddedIndex field = paddedIndexAt(rest);
            expanded += QStringLiteral("%1").arg(index, field.digits, 10, QLatin1Char('0'));
            at += field.length;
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
