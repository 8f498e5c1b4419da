/*
 * Checks that a look, which is the field texts plus the picture offset, survives being written as
 * a JSON preset by presetBytes() and read back by readPreset(). Reading lays the preset's keys
 * over a base look and returns the result with a problem text that is empty on success; on a
 * problem the base comes back as it was. Writing reports bad texts by throwing instead. Number
 * texts are normalised on the way out, so the tests keep what was given apart from what is
 * expected back. The last tests cover how a look is made from the window's fields and how Composer
 * reports the offset it was given.
 */
#include "Preset.h"

#include "ComposerTestSupport.h"
#include "SettingKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

using namespace quill;
using namespace quill::test;

namespace {

// Every field text of two looks alike, and the offsets.
::testing::AssertionResult sameLook(const PresetLook& actual, const PresetLook& expected)
{
    // Fields are walked by index, so a field added to the enumeration is compared without a change
    // here. The first difference ends the comparison and names the field in the failure text.
    for (int i = 0; i < FieldCount; ++i) {
        const Field field = Field(i);
        if (actual.fields.fieldText(field) != expected.fields.fieldText(field))
            return ::testing::AssertionFailure()
                   << fieldName(field).toStdString() << " holds \""
                   << actual.fields.fieldText(field).toStdString() << "\", not \""
                   << expected.fields.fieldText(field).toStdString() << "\"";
    }
    // Offsets are compared as texts, not numbers: "0x10" and "16" count as different, which lets a
    // test see whether a value was normalised.
    if (actual.offsetX != expected.offsetX || actual.offsetY != expected.offsetY)
        return ::testing::AssertionFailure()
               << "offset " << actual.offsetX.toStdString() << "," << actual.offsetY.toStdString();
    return ::testing::AssertionSuccess();
}

// A preset of the current version with these members after its version.
QByteArray presetWith(const char* members)
{
    // The comma is added only when there are members, so an empty string gives {"quillbox-preset":
    // 1}, which is still valid JSON.
    return QByteArray("{\"quillbox-preset\": 1") + (*members ? ", " : "") + members + "}";
}

// A look whose every setting differs from the window's first texts: each
// number in a form the conversion takes but the preset does not write ("$"
// hexadecimal with a leading blank), each colour channel a number of its own.
struct UnusualLook {
    PresetLook given;    // as the fields hold it
    PresetLook expected; // as it reads back from the preset
};

UnusualLook unusualLook()
{
    UnusualLook look;
    int channel = 1;
    for (const SettingKey& key : settingKeys()) {
        for (const Field field : key.heldFields()) {
            QString given;
            QString expected;
            switch (key.kind) {
            case SettingKey::Kind::Number: {
                // The window's first value, which every setting takes.
                const int32_t value = defaultFieldText(field).toInt();
                // The cast to unsigned writes a negative value as its 32-bit pattern rather than
                // with a minus sign. For the width, 800 is given as " $320" and expected back as
                // "800".
                given = QStringLiteral(" $%1").arg(uint32_t(value), 0, 16);
                expected = QString::number(value);
                break;
            }
            case SettingKey::Kind::Text:
                // The caption gathers what JSON text can damage: quotes, a backslash, control
                // characters, a character outside the basic plane, and two lone surrogates. The
                // surrogates have no valid UTF-8 form, so a plain conversion would replace them
                // and the caption would not come back equal.
                given = expected = QString::fromUtf8("Мастер \"обложек\"\\\n\t\x01 😀") +
                                   QChar(0xDC80) + u'x' + QChar(0xD800);
                break;
            case SettingKey::Kind::Color:
            case SettingKey::Kind::AutomaticColor:
                // Channels keep any integer: only their bytes are drawn.
                given = QStringLiteral("+%1").arg(channel * 300);
                // The channels run 300, 600, 900 and so on, all above 255. A preset that stored
                // the drawn byte, 44 for 300, would fail here, and a swap of two channels would
                // show too.
                expected = QString::number(channel * 300);
                ++channel;
                break;
            }
            look.given.fields.set(field, given);
            look.expected.fields.set(field, expected);
        }
    }
    // One offset checks that hexadecimal becomes decimal, the other that the lowest 32-bit integer
    // passes through unchanged.
    look.given.offsetX = QStringLiteral("0x10");
    look.given.offsetY = QStringLiteral("-2147483648");
    look.expected.offsetX = QStringLiteral("16");
    look.expected.offsetY = QStringLiteral("-2147483648");
    return look;
}

} // namespace

TEST(Preset, EverySettingAndTheOffsetComeBackAsTheCompositionReadsThem)
{
    const UnusualLook look = unusualLook();
    const PresetReading reading = readPreset(presetBytes(look.given), PresetLook());
    EXPECT_EQ(reading.problem, QString());
    EXPECT_TRUE(sameLook(reading.look, look.expected));
    // Written again, the same bytes.
    EXPECT_EQ(presetBytes(reading.look), presetBytes(look.given));
    // The window's own look too.
    const PresetLook first;
    // The base is the unusual look this time, so a caption, colour or offset missing from the
    // written preset would keep its unusual text and be noticed.
    EXPECT_TRUE(sameLook(readPreset(presetBytes(first), unusualLook().expected).look, first));
}

TEST(Preset, IsWrittenVersionFirstThenTheTableInOrderThenTheOffset)
{
    const QByteArray bytes = presetBytes(PresetLook());
    EXPECT_TRUE(bytes.startsWith("{\n    \"quillbox-preset\": 1,\n    \"width\": 800,\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(",\n    \"offset\": \"0,0\"\n}\n")) << bytes.toStdString();
    qsizetype at = 0;
    for (const SettingKey& key : settingKeys()) {
        // The search text includes the line break, the indentation and the opening quote, so it
        // finds a key at the start of its line and not the same word inside a value or a longer
        // key.
        const QByteArray name = QByteArray("\n    \"") + key.name + "\": ";
        const qsizetype found = bytes.indexOf(name);
        // A missing key gives -1, which is below any earlier position, so this one comparison
        // catches both a missing key and one out of order.
        EXPECT_GT(found, at) << key.name << " is missing or out of order";
        at = found;
    }
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // The two extra members are the version and the offset, neither of which is in the settings
    // table.
    EXPECT_EQ(object.size(), qsizetype(settingKeys().size()) + 2);
    for (const SettingKey& key : settingKeys()) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        // Only settings of kind Number become JSON numbers. Colours are strings because their
        // three channels are joined by commas.
        EXPECT_EQ(value.isDouble(), key.kind == SettingKey::Kind::Number) << key.name;
        EXPECT_EQ(value.isString(), key.kind != SettingKey::Kind::Number) << key.name;
    }
    EXPECT_EQ(object.value(QStringLiteral("top")), QJsonValue(QStringLiteral("0,0,0")));
    EXPECT_EQ(object.value(QStringLiteral("shadow-color")),
              QJsonValue(QStringLiteral("127,127,127")));
}

TEST(Preset, KeysItDoesNotNameKeepTheirTextsAndOtherFormsAreRead)
{
    // The base differs from a default look in the width, the caption and the offset, so a reader
    // that started from the defaults instead of the base would be caught.
    PresetLook base;
    base.fields.set(Field::CoverWidth, QStringLiteral("1024"));
    base.fields.set(Field::Caption, QStringLiteral("kept"));
    base.offsetX = QStringLiteral("5");
    const PresetReading reading = readPreset(
        presetWith(R"("height": "0x20", "top": "1,2,$3", "shadow-angle": 45.0, "offset": " 7,-8")"),
        base);
    ASSERT_EQ(reading.problem, QString());
    PresetLook expected = base;
    // A string value goes into its field as written, so "0x20" and "$3" are not normalised on
    // reading; that happens when a preset is written. The JSON number 45.0 has no text of its own
    // to keep and becomes "45".
    expected.fields.set(Field::CoverHeight, QStringLiteral("0x20"));
    expected.fields.set(Field::TopRed, QStringLiteral("1"));
    expected.fields.set(Field::TopGreen, QStringLiteral("2"));
    expected.fields.set(Field::TopBlue, QStringLiteral("$3"));
    expected.fields.set(Field::ShadowAngle, QStringLiteral("45"));
    // The offset is split at the comma and nothing is trimmed, so the blank stays with the 7.
    expected.offsetX = QStringLiteral(" 7");
    expected.offsetY = QStringLiteral("-8");
    EXPECT_TRUE(sameLook(reading.look, expected));
    // A caption may be a number, as in a manifest.
    EXPECT_EQ(
        readPreset(presetWith(R"("caption": 2024)"), base).look.fields.fieldText(Field::Caption),
        QStringLiteral("2024"));
    // Only the version is needed.
    EXPECT_TRUE(sameLook(readPreset(presetWith(""), base).look, base));
    // JSON does not tell 1.0 from 1, so this is version 1, while 1.5 is refused in the next test.
    EXPECT_EQ(readPreset(R"({"quillbox-preset": 1.0})", base).problem, QString());
}

TEST(Preset, AnythingWrongRefusesTheWholeFileNamingTheKey)
{
    struct Case {
        QByteArray bytes;
        const char* problem;
    };
    // The syntax errors give the column just past the offending brace: the second line of the
    // second row has 11 characters, and the report says column 12. The version is judged before
    // the other keys, so the preset with version 2 and the unknown key "box" is refused for its
    // version. Values are converted during reading, so a number that does not fit 32 bits, such as
    // 4294967296, is refused here and not at composition.
    const Case cases[] = {
        {"", "line 1, column 1: illegal value"},
        {"{\"quillbox-preset\": 1,\n \"width\": }",
         "line 2, column 12: object is missing after a comma"},
        {"{\"quillbox-preset\": 1,\n}", "line 2, column 2: object is missing after a comma"},
        {"[]", "not a preset, which is a JSON object of settings"},
        {R"([{"quillbox-preset": 1}])", "not a preset, which is a JSON object of settings"},
        // The version.
        {R"({"width": 800})",
         R"(no "quillbox-preset" key: a preset is a JSON object that starts with "quillbox-preset": 1)"},
        {R"({"quillbox-preset": 2, "box": "new"})",
         R"(key "quillbox-preset": version 2 is of a later Quillbox; this one reads version 1 and earlier)"},
        {R"({"quillbox-preset": 0})",
         R"(key "quillbox-preset": the version is a whole number from 1, not 0)"},
        {R"({"quillbox-preset": 1.5})",
         R"(key "quillbox-preset": the version is a whole number from 1, not 1.5)"},
        {R"({"quillbox-preset": 1e300})",
         R"(key "quillbox-preset": version 1e+300 is of a later Quillbox; this one reads version 1 and earlier)"},
        {R"({"quillbox-preset": "1"})",
         R"(key "quillbox-preset": the version is a whole number from 1, not a string)"},
        // Keys.
        {presetWith(R"("Width": 800)"), R"(unknown key "Width")"},
        {presetWith(R"("preset": "other.json")"), R"(unknown key "preset")"},
        {presetWith(R"("quality": 90)"),
         R"(key "quality": says how a cover is written, which is no part of a look: give it on the command line or in a manifest)"},
        {presetWith(R"("output": "cover.png")"),
         R"(key "output": says how a cover is written, which is no part of a look: give it on the command line or in a manifest)"},
        // Values.
        {presetWith(R"("top": "1,2")"), R"(key "top": takes R,G,B)"},
        {presetWith(R"("top": "auto")"), R"(key "top": takes R,G,B)"},
        {presetWith(R"("top": [1, 2, 3])"),
         R"(key "top": takes a string or a number, not an array)"},
        {presetWith(R"("caption": null)"),
         R"(key "caption": takes a string or a number, not null)"},
        {presetWith(R"("shadow-color": "1,,3")"),
         R"(key "shadow-color": '' is not a valid integer value)"},
        {presetWith(R"("width": "wide")"), R"(key "width": 'wide' is not a valid integer value)"},
        {presetWith(R"("width": 1.5)"), R"(key "width": '1.5' is not a valid integer value)"},
        {presetWith(R"("mirror-length": 4294967296)"),
         R"(key "mirror-length": '4294967296' is not a valid integer value)"},
        {presetWith(R"("width": -1)"), R"(key "width": Range check error)"},
        {presetWith(R"("height": -1)"), R"(key "height": Range check error)"},
        {presetWith(R"("height": 0)"), R"(key "height": A cover must be at least 1 pixel high)"},
        {presetWith(R"("offset": "1")"), R"(key "offset": takes DX,DY)"},
        {presetWith(R"("offset": 1)"), R"(key "offset": takes DX,DY)"},
        {presetWith(R"("offset": "1,x")"), R"(key "offset": 'x' is not a valid integer value)"},
        // Good keys before and after a bad one are not taken either.
        {presetWith(R"("bottom": "9,9,9", "height": 100, "width": "x", "top": "9,9,9")"),
         R"(key "width": 'x' is not a valid integer value)"},
    };
    PresetLook base;
    // The base holds a height that does not convert. The problem must still be about the preset's
    // own key, and the bad text must come back untouched.
    base.fields.set(Field::CoverHeight, QStringLiteral("abc"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const PresetReading reading = readPreset(c.bytes, base);
        EXPECT_EQ(reading.problem, QString::fromUtf8(c.problem));
        // For the last row this shows that reading is all or nothing: "bottom" and "height" are
        // valid and stand before the bad width, yet the result holds neither.
        EXPECT_TRUE(sameLook(reading.look, base));
    }
}

TEST(Preset, WritesOnlyWhatItCanReadBack)
{
    struct Case {
        Field field;
        const char* text;
        const char* message;
    };
    // The messages are the ones readPreset() gives after the key name for the same values, so
    // writer and reader apply matching limits: a width of -1 and a height of 0 are refused on both
    // sides.
    const Case cases[] = {
        {Field::CoverWidth, "-1", "Range check error"},
        {Field::CoverHeight, "0", "A cover must be at least 1 pixel high"},
        {Field::ShadowAngle, "3O", "'3O' is not a valid integer value"},
        {Field::TopBlue, "", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fieldName(c.field).toStdString());
        PresetLook look;
        // Every other field keeps its valid first text, so the spoiled one is the sole reason for
        // the failure.
        look.fields.set(c.field, QLatin1String(c.text));
        try {
            presetBytes(look);
            ADD_FAILURE() << "written";
        } catch (const FieldFailure& failure) {
            // The exception carries the field itself besides the message, so a caller can tell
            // which input to point at.
            EXPECT_EQ(failure.field(), c.field);
            EXPECT_EQ(failure.message(), QLatin1String(c.message));
        }
    }
    PresetLook look;
    look.offsetY = QStringLiteral("down");
    // An offset is not one of the Field values, so only the message can be checked here.
    EXPECT_EQ(failureOf([&] { presetBytes(look); }),
              QStringLiteral("'down' is not a valid integer value"));
}

TEST(Preset, TheWindowsFieldsAndOffsetMakeALook)
{
    FieldValues fields;
    fields.set(Field::Caption, QStringLiteral("Мастер"));
    // The offset arrives as integers and is stored as decimal text. The lowest 32-bit value
    // matters because its magnitude does not fit a positive int32_t, so negating it first would
    // overflow.
    const PresetLook look = presetLookOf(fields, std::numeric_limits<int32_t>::min(), 7);
    EXPECT_EQ(look.fields.fieldText(Field::Caption), QStringLiteral("Мастер"));
    EXPECT_EQ(look.fields.fieldText(Field::CoverWidth), QStringLiteral("800"));
    EXPECT_EQ(look.offsetX, QStringLiteral("-2147483648"));
    EXPECT_EQ(look.offsetY, QStringLiteral("7"));
}

TEST(Composer, PictureOffsetIsWhatComposeCoverMovesThePictureBy)
{
    // The last pair takes both ends of the 32-bit range, where the picture lies far off the cover
    // and its position cannot be the plain sum of margin and offset in 32 bits.
    const std::pair<const char*, const char*> offsets[] = {
        {"0", "0"}, {"37", "-12"}, {"-2147483648", "2147483647"}};
    for (const auto& [x, y] : offsets) {
        SCOPED_TRACE(std::string(x) + "," + y);
        FieldValues fields;
        // The space left around the picture is 301 - 40 = 261 by 200 - 31 = 169, both odd, so it
        // cannot be split evenly. The reported offset must be exact all the same, with no rounding
        // carried into it.
        fields.set(Field::CoverWidth, QStringLiteral("301"));
        fields.set(Field::CoverHeight, QStringLiteral("200"));
        Composer composer(fields);
        composer.composeCover(std::move(*surfaceOf(patternedPicture(40, 31, 0))), QLatin1String(x),
                              QLatin1String(y), false);
        EXPECT_EQ(composer.pictureOffset(), QPoint(QString(x).toInt(), QString(y).toInt()));
    }
}
