/*
 * Runs the decoders and the integer conversion on arbitrary bytes and returns any breach of the
 * contract as text, an empty string when there is none. The picture checks wrap their entry point
 * in a lambda and pass it to checkDecoding, which sends a returned picture to checkPicture and a
 * Failure's message to isPictureFailure. They differ in the entry point and in which sizes may be
 * refused as too large. checkIntConvert instead compares parseInteger with a second, independent
 * conversion of the same text.
 */
#include "OutcomeChecks.h"

#include "BmpReader.h"
#include "Failure.h"
#include "IntConvert.h"
#include "Messages.h"
#include "PictureOpener.h"
#include "QtFormatPicture.h"
#include "Surface.h"

#include <QRegularExpression>
#include <exception>
#include <functional>
#include <optional>

namespace quill::fuzz {
namespace {

std::string quoted(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

// A picture that came back must be whole: both sides 0 (an empty picture) or
// both positive, and no more storage than the bitmap limit allows.
std::string checkPicture(const Surface& picture)
{
    const qint64 w = picture.width(), h = picture.height();
    // Tested before the storage limit, so that bitmapStorageBytes never gets a negative side. 0 x
    // 0 passes, while 0 x 5 fails because only one side is zero.
    if (w < 0 || h < 0 || (w == 0) != (h == 0))
        return "picture of impossible size " + std::to_string(w) + " x " + std::to_string(h);
    if (bitmapStorageBytes(w, h) > MaxBitmapBytes)
        return "picture past the bitmap limit: " + std::to_string(w) + " x " + std::to_string(h);
    if (w > 0 && picture.image().format() != QImage::Format_BGR888)
        return "picture not in 24 bits";
    return {};
}

} // namespace

bool isHonestTooLarge(const QString& message, TooLarge rule)
{
    static const QRegularExpression pattern(
        QStringLiteral("^Bitmap of (\\d{1,10}) × (\\d{1,10}) pixels is too large$"));
    const QRegularExpressionMatch match = pattern.match(message);
    if (!match.hasMatch())
        return false;
    const qint64 w = match.captured(1).toLongLong(), h = match.captured(2).toLongLong();
    // Building the message again from the two numbers refuses what the pattern alone lets by: a
    // side with a leading zero, such as 010, which reads as 10, or a line break at the end, before
    // which $ also matches.
    if (message != msg::bitmapTooLarge(w, h))
        return false;
    if (bitmapStorageBytes(w, h) > MaxBitmapBytes)
        return true;
    const bool jpegSize = w >= 1 && w <= 65535 && h >= 1 && h <= 65535;
    return rule == TooLarge::OrJpegWork && jpegSize;
}

namespace {

bool isPictureFailure(const QString& message, TooLarge rule)
{
    return message == msg::bitmapNotValid() || message == msg::streamReadError() ||
           isHonestTooLarge(message, rule);
}

std::string checkDecoding(const std::function<Surface()>& decode, TooLarge rule)
{
    try {
        return checkPicture(decode());
    } catch (const Failure& failure) {
        if (!isPictureFailure(failure.message(), rule))
            return "unexpected message " + quoted(failure.message());
    } catch (const std::exception& e) {
        return std::string("exception other than a failure: ") + e.what();
    } catch (...) {
        return "exception of an unknown type";
    }
    return {};
}

// The standard conversion read straight from its description, by a different
// road than parseInteger: the digits are checked as a string against the largest
// value, never accumulated.
std::optional<int32_t> referenceStrToInt(const QString& text)
{
    const std::u16string s = text.toStdU16String();
    size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    bool hex = false;
    // i is at most s.size() here, and at that position compare sees an empty rest instead of
    // throwing. A lone 0 is no prefix, so both characters have to match.
    if (s.compare(i, 2, u"0x") == 0 || s.compare(i, 2, u"0X") == 0) {
        hex = true;
        i += 2;
    } else if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        i += 1;
    }
    std::u16string digits = s.substr(i);
    if (digits.empty())
        return std::nullopt;
    for (char16_t c : digits) {
        const bool decimal = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!decimal && !(hex && letter))
            return std::nullopt;
    }
    // Leading zeros go so that lengths can be compared, but one digit always stays: for 000 the
    // search gives npos, the minimum is 2, and 0 is left.
    digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
    uint32_t magnitude = 0;
    if (hex) {
        if (digits.size() > 8)
            return std::nullopt;
        magnitude = uint32_t(std::stoul(std::string(digits.begin(), digits.end()), nullptr, 16));
    } else {
        const std::u16string largest = negative ? u"2147483648" : u"2147483647";
        // Digit strings of equal length compare as their numbers do: 2147483648 is refused at its
        // last digit, but passes behind a minus sign.
        if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest))
            return std::nullopt;
        magnitude = uint32_t(std::stoul(std::string(digits.begin(), digits.end())));
    }
    // Unsigned arithmetic wraps without overflow: $FFFFFFFF gives -1, -$FFFFFFFF gives 1, and
    // -2147483648 gives the smallest int32_t.
    return int32_t(negative ? 0u - magnitude : magnitude);
}

// Returns no value both for a proper refusal and for a wrong exception. Only the latter writes to
// problem, so a caller has to look at problem before it trusts an empty result.
std::optional<int32_t> convert(const QString& text, std::string& problem)
{
    try {
        return parseInteger(text);
    } catch (const Failure& failure) {
        const QString expected =
            QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value");
        if (failure.message() != expected)
            problem = "unexpected message " + quoted(failure.message());
    } catch (...) {
        problem = "exception other than a failure";
    }
    return std::nullopt;
}

} // namespace

std::string checkBmpReader(const QByteArray& data)
{
    return checkDecoding([&] { return decodeBmp(data); }, TooLarge::PastTheLimit);
}

std::string checkPictureOpener(const QByteArray& data)
{
    return checkDecoding([&] { return openPictureBytes(data); }, TooLarge::OrJpegWork);
}

std::string checkAnyPictureOpener(const QByteArray& data)
{
    // Kept outside the decoding, so that the count survives when the opener asks for the colour
    // and then throws.
    int asked = 0;
    const std::string problem = checkDecoding(
        [&] {
            return openAnyPictureBytes(data, [&] {
                ++asked;
                return makeColorRef(255, 0, 255);
            });
        },
        TooLarge::OrJpegWork);
    if (problem.empty() && asked > 1)
        return "the transparent colour was asked for " + std::to_string(asked) + " times";
    return problem;
}

std::string checkIntConvert(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    std::string problem;
    const std::optional<int32_t> got = convert(text, problem);
    if (!problem.empty())
        return problem;
    const std::optional<int32_t> want = referenceStrToInt(text);
    const auto shown = [](std::optional<int32_t> v) {
        return v ? std::to_string(*v) : std::string("refused");
    };
    if (got != want)
        return quoted(text) + " gives " + shown(got) + ", expected " + shown(want);
    // A value read back from its own decimal text is the same value.
    if (got && convert(QString::number(*got), problem) != got)
        return "the decimal text of " + std::to_string(*got) + " does not read back";
    return problem;
}

} // namespace quill::fuzz
