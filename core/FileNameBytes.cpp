/*
 * Converts file names between the system's bytes and QString text without loss, and into a form
 * for display. Decoding walks the bytes one valid UTF-8 sequence at a time and turns a byte that
 * starts none into an escape unit; encoding and display find those units again through
 * isEscapedByte, so all three rest on the same range of code units.
 */
#include "FileNameBytes.h"

namespace quill {
namespace {

constexpr char16_t EscapedByteBase = 0xDC00;

// Whether name[i] stands for a byte: a code point of U+DC80..U+DCFF that is
// no low half of a pair, as in U+1F0A1, whose low half is U+DCA1.
bool isEscapedByte(QStringView name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= EscapedByteBase + 0x80 && c <= EscapedByteBase + 0xFF &&
           (i == 0 || !name[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence starting at `at`, 0 when there is none.
qsizetype validSequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return uint8_t(bytes[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        // lowest is the smallest code point that needs this length; anything below it is an
        // overlong form.
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload: 0x0F for length 3, so E2 82 AC builds 0x2, 0x82,
    // then 0x20AC.
    uint32_t codePoint = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (codePoint < lowest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString fileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequenceAt(bytes, at);
        if (length == 0) {
            // Only bytes from 0x80 up get here, ASCII being valid alone; 0xFF becomes U+DCFF.
            // Moving on by one byte lets a valid sequence right after it still be found.
            name.append(QChar(char16_t(EscapedByteBase + uint8_t(bytes[at]))));
            ++at;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + at, length));
            at += length;
        }
    }
    return name;
}

QByteArray fileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    // Text between escapes is converted as a whole run, so surrogate pairs aren't split; an empty
    // run adds nothing.
    const auto flushText = [&](qsizetype end) {
        if (end > runStart)
            bytes.append(QStringView(name).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        // The text before the escape goes out first, to keep the bytes in order.
        flushText(i);
        bytes.append(char(name[i].unicode() - EscapedByteBase));
        runStart = i + 1;
    }
    flushText(name.size());
    return bytes;
}

QString shownFileName(const QString& name)
{
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i)) {
            shown += name[i];
            continue;
        }
        // U+DCE9 gives 0xE9, shown as \xE9.
        const int byte = name[i].unicode() - EscapedByteBase;
        shown += QLatin1String("\\x");
        shown += QLatin1Char(HexDigits[byte >> 4]);
        shown += QLatin1Char(HexDigits[byte & 15]);
    }
    return shown;
}

} // namespace quill
