/*
 * Checks the table that ties each named setting to the fields holding its texts, and the functions
 * that move a value between the two. A setting is looked up by name or by field, its value is
 * split into field texts by setSettingValue(), and settingValueText() joins them again. Storing
 * does not convert numbers; checkSettingFields() does that separately and throws for the field at
 * fault. The last test covers colour fields that may be left empty to mean automatic.
 */
#include "SettingKeys.h"

#include <gtest/gtest.h>
#include <set>

using namespace quill;

TEST(SettingKeys, EveryFieldBelongsToExactlyOneSetting)
{
    // A multiset keeps duplicates, so a field claimed by two settings counts 2 and a forgotten one
    // counts 0; a plain set would hide the first mistake.
    std::multiset<Field> held;
    for (const SettingKey& key : settingKeys())
        held.insert(key.heldFields().begin(), key.heldFields().end());
    for (int i = 0; i < FieldCount; ++i) {
        const Field field = Field(i);
        SCOPED_TRACE(fieldName(field).toStdString());
        EXPECT_EQ(held.count(field), 1u);
        const SettingKey& key = settingKeyOf(field);
        EXPECT_NE(std::find(key.heldFields().begin(), key.heldFields().end(), field),
                  key.heldFields().end());
        // Addresses are compared, so both lookups must return the same table entry and not an
        // equal copy.
        EXPECT_EQ(settingKeyNamed(QLatin1String(key.name)), &key);
    }
    // Names match exactly, including case and without command-line dashes; an unknown name gives
    // null, which callers must check before using the result.
    EXPECT_EQ(settingKeyNamed(QStringLiteral("--width")), nullptr);
    EXPECT_EQ(settingKeyNamed(QStringLiteral("Width")), nullptr);
}

TEST(SettingKeys, ValuesGoIntoTheirFieldsAndComeBackAsWritten)
{
    struct Case {
        const char* key;
        const char* value;
        std::vector<std::pair<Field, const char*>> fields;
    };
    // Only colours are split at commas: the caption keeps its comma in one field. An empty part is
    // stored as an empty text, so "1,,3" still has three parts and is accepted here, failing only
    // when it is converted.
    const Case cases[] = {
        {"width", "1024", {{Field::CoverWidth, "1024"}}},
        // A number is kept as its text: converting it is the composition's job.
        {"shadow-angle", "3O", {{Field::ShadowAngle, "3O"}}},
        {"caption", "Мастер, обложек", {{Field::Caption, "Мастер, обложек"}}},
        {"top",
         "16,38,$54",
         {{Field::TopRed, "16"}, {Field::TopGreen, "38"}, {Field::TopBlue, "$54"}}},
        {"shadow-color",
         "1,,3",
         {{Field::ShadowRed, "1"}, {Field::ShadowGreen, ""}, {Field::ShadowBlue, "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FieldValues fields;
        const SettingKey& key = *settingKeyNamed(QLatin1String(c.key));
        EXPECT_EQ(setSettingValue(fields, key, QString::fromUtf8(c.value)), QString());
        for (const auto& [field, text] : c.fields)
            EXPECT_EQ(fields.fieldText(field), QString::fromUtf8(text));
        EXPECT_EQ(settingValueText(fields, key), QString::fromUtf8(c.value));
    }
}

TEST(SettingKeys, AColourNeedsThreeParts)
{
    for (const char* value : {"1,2", "1,2,3,4", "", "auto"}) {
        SCOPED_TRACE(value);
        FieldValues fields;
        const SettingKey& top = *settingKeyNamed(QStringLiteral("top"));
        EXPECT_EQ(setSettingValue(fields, top, QLatin1String(value)),
                  QStringLiteral("takes R,G,B"));
        // A refused value must leave all three channels alone, so the first texts 0,0,0 are still
        // there even after "1,2", whose two parts could have been stored.
        EXPECT_EQ(settingValueText(fields, top), QStringLiteral("0,0,0"));
    }
}

TEST(SettingKeys, CheckingConvertsAsTheCompositionDoes)
{
    FieldValues fields;
    // The first texts of every setting must convert, or an untouched window could not be composed.
    for (const SettingKey& key : settingKeys())
        EXPECT_NO_THROW(checkSettingFields(fields, key)) << key.name;

    fields.set(Field::ShadowGreen, QStringLiteral("x"));
    try {
        checkSettingFields(fields, *settingKeyNamed(QStringLiteral("shadow-color")));
        FAIL() << "a colour field that is not a number passed";
    } catch (const FieldFailure& failure) {
        // The failure names the green channel, not just the colour setting it belongs to.
        EXPECT_EQ(failure.field(), Field::ShadowGreen);
        EXPECT_EQ(failure.message(), QStringLiteral("'x' is not a valid integer value"));
    }
    // Any caption is a caption.
    fields.set(Field::Caption, QStringLiteral("x"));
    EXPECT_NO_THROW(checkSettingFields(fields, *settingKeyNamed(QStringLiteral("caption"))));
}

TEST(AutomaticColorFields, AllEmptyIsAutomaticAndAnyOtherTextIsRead)
{
    FieldValues fields;
    for (const Field field : TopColorFields.channels())
        fields.set(field, QString());
    EXPECT_TRUE(isAutomaticColor(fields, TopColorFields));
    EXPECT_EQ(readAutomaticColorFields(fields, TopColorFields), std::nullopt);

    fields.set(Field::TopRed, QStringLiteral("300"));
    // One filled channel is enough to end automatic mode. Green and blue are still empty, and an
    // empty text does not convert, so reading throws.
    EXPECT_FALSE(isAutomaticColor(fields, TopColorFields));
    EXPECT_THROW(readAutomaticColorFields(fields, TopColorFields), FieldFailure);

    fields.set(Field::TopGreen, QStringLiteral("-1"));
    fields.set(Field::TopBlue, QStringLiteral("7"));
    // Channels keep their low byte: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(readAutomaticColorFields(fields, TopColorFields), ColorValue::of(44, 255, 7));

    // A blank is text: it does not convert.
    for (const Field field : TopColorFields.channels())
        fields.set(field, QStringLiteral(" "));
    EXPECT_FALSE(isAutomaticColor(fields, TopColorFields));
    EXPECT_THROW(readAutomaticColorFields(fields, TopColorFields), FieldFailure);
}
