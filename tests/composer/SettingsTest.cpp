/*
 * Checks how texts held in fields become numbers, and that a default CoverSettings agrees with
 * what the initial field texts parse to. fieldInteger yields the 32-bit value and fieldByte its
 * low 8 bits; ColorValue packs such bytes in COLORREF order, red lowest. The tests share no state,
 * so they can run in any order.
 */
#include "Settings.h"

#include "Fields.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(CoverSettings, DefaultsEqualTheFieldsInitialTexts)
{
    const FieldValues fields;
    const CoverSettings s;
    EXPECT_EQ(s.coverWidth, fieldInteger(fields, Field::CoverWidth));
    EXPECT_EQ(s.coverHeight, fieldInteger(fields, Field::CoverHeight));
    EXPECT_EQ(s.reflectionLength, fieldInteger(fields, Field::ReflectionLength));
    EXPECT_EQ(s.startShading, fieldInteger(fields, Field::StartShading));
    EXPECT_EQ(s.shadowLength, fieldInteger(fields, Field::ShadowLength));
    EXPECT_EQ(s.shadowAngle, fieldInteger(fields, Field::ShadowAngle));
    // Colours go through fieldByte because ColorValue holds one byte a channel; the lengths and
    // angles above are compared as full integers.
    EXPECT_EQ(s.shadowColor, ColorValue::of(fieldByte(fields, Field::ShadowRed),
                                            fieldByte(fields, Field::ShadowGreen),
                                            fieldByte(fields, Field::ShadowBlue)));
    EXPECT_EQ(s.transparentColor, ColorValue::of(fieldByte(fields, Field::TransparentRed),
                                                 fieldByte(fields, Field::TransparentGreen),
                                                 fieldByte(fields, Field::TransparentBlue)));
    EXPECT_EQ(s.topColor, (Rgb{0, 0, 0}));
    EXPECT_EQ(s.bottomColor, (Rgb{0, 0, 0}));

    CoverSettings window;
    window.useBackdropColors();
    EXPECT_EQ(window.topColor, (Rgb{0, 64, 0}));
    EXPECT_EQ(window.bottomColor, (Rgb{75, 110, 128}));
}

TEST(ColorValue, IsAColorRefByteByByte)
{
    ColorValue v = ColorValue::of(255, 0, 255);
    EXPECT_EQ(v.asColorRef(), makeColorRef(255, 0, 255));
    // 44 is 0x2C and lands in bits 8 to 15, between blue and red, giving 0xFF2CFF.
    v.setGreen(44);
    EXPECT_EQ(v.asColorRef(), 0xFF2CFFu);
    v.setColorRef(makeColorRef(1, 2, 3));
    EXPECT_EQ(v.bytes, (std::array<uint8_t, 4>{1, 2, 3, 0}));
    // The fourth byte is kept whole, and the channel setters leave it.
    v.setColorRef(0x7F000000u | makeColorRef(9, 8, 7));
    v.setRed(10);
    EXPECT_EQ(v.asColorRef(), 0x7F00000Au | (8u << 8) | (7u << 16));
}

TEST(FieldReading, IntegersWholeAndColorBytesLow8Bits)
{
    FieldValues fields;
    struct Case {
        const char* text;
        int32_t whole;
        uint8_t byte;
    };
    // The byte is the whole value modulo 256: 300 - 256 = 44, and -1 gives 255. Both $ and 0x
    // introduce hexadecimal, and 0xFFFFFFFF is read as the 32-bit pattern of -1 rather than
    // rejected.
    const Case cases[] = {{"300", 300, 44},        {"-1", -1, 255},   {"256", 256, 0},
                          {"511", 511, 255},       {"$FF", 255, 255}, {"-2147483648", INT32_MIN, 0},
                          {"0xFFFFFFFF", -1, 255}, {"  +7", 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fields.set(Field::TopRed, QString::fromLatin1(c.text));
        EXPECT_EQ(fieldInteger(fields, Field::TopRed), c.whole);
        EXPECT_EQ(fieldByte(fields, Field::TopRed), c.byte);
    }
}
