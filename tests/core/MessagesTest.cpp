/*
 * Checks the rule that closes a message with a dot when it is shown, judged by its last character
 * alone, and that conversion failures pass through it properly.
 */
#include "Messages.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(Messages, ClosingDotRule)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // In these cases a dot is added just when the last character's code is above that of '.',
    // which includes '/' and ':'. An empty message stays empty.
    const Case cases[] = {
        {"", ""},
        {"Range check error", "Range check error."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"colon:", "colon:."},
        {"slash/", "slash/."},
        {"Already.", "Already."},
        {"Bang!", "Bang!"},
        {"(paren)", "(paren)"},
        {"quote'", "quote'"},
        {"blank ", "blank "},
        {"comma,", "comma,"},
        {"Cyrillic ы", "Cyrillic ы."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(msg::withClosingDot(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

TEST(Messages, ConversionFailureShownWithDot)
{
    EXPECT_EQ(msg::withClosingDot(msg::notAnInteger("abc")), "'abc' is not a valid integer value.");
}
