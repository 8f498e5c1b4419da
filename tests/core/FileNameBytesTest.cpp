#include "FileNameBytes.h"

#include <gtest/gtest.h>

using namespace quill;

// Every byte string comes back as itself, whatever it holds: valid UTF-8,
// stray continuation bytes, overlong forms, encoded surrogates, cut-off
// sequences and bytes that never start one.
TEST(FileNameBytes, EveryNameComesBackAsItsBytes)
{
    const QByteArray names[] = {
        "plain.bmp",
        "Фото/кот.jpg",
        "caf\xE9.bmp",
        "\x80\xBF",
        "\xC0\xAF",         // overlong '/'
        "\xED\xB2\x80",     // U+DC80 encoded: must not pass for an escaped byte
        "\xE2\x82",         // cut-off sequence
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xFE\xFF",
        "a\xF0\x9F\x98\x80"
        "b",                            // a valid four-byte sequence
        "\xF0\x9F\x82\xA1.bmp",         // U+1F0A1: its low half, U+DCA1, is no byte
        "\xED\xA0\xBD\xF0\x9F\x82\xA1", // U+D83D encoded, then U+1F0A1
        "\xF0\x9F\x82\xA1\xA1",         // U+1F0A1, then the byte A1
    };
    for (const QByteArray& bytes : names) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(fileNameBytes(fileNameFromBytes(bytes)), bytes);
    }
}

TEST(FileNameBytes, ValidUtf8IsPlainText)
{
    EXPECT_EQ(fileNameFromBytes("Фото/кот.jpg"), QStringLiteral("Фото/кот.jpg"));
    EXPECT_EQ(fileNameBytes(QStringLiteral("Фото/кот.jpg")), QByteArray("Фото/кот.jpg"));
}

TEST(FileNameBytes, BytesThatAreNotUtf8AreShownEscaped)
{
    const QString name = fileNameFromBytes("shots/caf\xE9\x80.bmp");
    EXPECT_EQ(name.size(), 15);
    EXPECT_EQ(shownFileName(name), QStringLiteral("shots/caf\\xE9\\x80.bmp"));
    EXPECT_EQ(shownFileName(QStringLiteral("кот.jpg")), QStringLiteral("кот.jpg"));
    EXPECT_EQ(shownFileName(fileNameFromBytes("\xF0\x9F\x82\xA1.bmp")),
              QString::fromUtf8("\xF0\x9F\x82\xA1.bmp"));
}
