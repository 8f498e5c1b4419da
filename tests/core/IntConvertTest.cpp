/*
 * Checks the text forms parseInteger() takes: leading blanks, one sign, then decimal digits or
 * hexadecimal ones after $, x or 0x. Anything else, trailing blanks included, throws a Failure
 * that quotes the text.
 */
#include "IntConvert.h"

#include "Failure.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quill;

TEST(IntConvert, Table)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Decimal values must fit the signed range, but hexadecimal ones may fill all 32 bits and
    // wrap: 0xFFFFFFFF is -1, while $100000000 needs a 33rd bit and fails. No value means a
    // Failure is expected.
    const Case cases[] = {
        {"12", 12},
        {" -7", -7},
        {"+0x1F", 31},
        {"$FF", 255},
        {"x10", 16},
        {"X1a", 26},
        {"0Xff", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0xFFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"00000000012", 12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {" 12 ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"- 5", std::nullopt},
        {"1,2", std::nullopt},
        {"１２", std::nullopt}, // full-width digits are not digits here
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(parseInteger(text), *c.value);
        } else {
            try {
                parseInteger(text);
                ADD_FAILURE() << "accepted";
            } catch (const Failure& f) {
                // The message quotes the input untrimmed, blanks and sign included.
                EXPECT_EQ(f.message(),
                          QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }
}
