/*
 * Turns text into a 32-bit integer in one left-to-right scan. parse reports each rejection as an
 * empty optional, and parseInteger turns that into a Failure quoting the whole text. hexDigit
 * serves both bases, so parse itself refuses a to f in decimal.
 */
#include "IntConvert.h"

#include "Failure.h"
#include "Messages.h"

#include <optional>

namespace quill {
namespace {

std::optional<int> hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return std::nullopt;
}

std::optional<int32_t> parse(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }

    bool hex = false;
    if (i < n &&
        (s[i] == QLatin1Char('$') || s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Catches "", "-" and "0x"; a lone "0" has no prefix and goes on as decimal.
    if (i == n)
        return std::nullopt; // no digits at all

    uint64_t value = 0;
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < n; ++i) {
        const auto d = hexDigit(s[i]);
        if (!d || (!hex && *d > 9))
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(*d);
        // Tested after each digit, so value is within limit before the next multiplication and
        // cannot overflow 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    const uint32_t pattern = static_cast<uint32_t>(value);
    // Unsigned negation wraps: "-2147483648" keeps the pattern 0x80000000, "$FFFFFFFF" gives -1
    // and "-$FFFFFFFF" gives 1.
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
}

} // namespace

int32_t parseInteger(const QString& text)
{
    if (const auto value = parse(text))
        return *value;
    throw Failure(msg::notAnInteger(text));
}

} // namespace quill
