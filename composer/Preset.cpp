/*
 * Turns a look into the JSON text of a preset and back. Reading parses the bytes, settles the
 * version first, then applies the keys one by one to a copy of the base look; a problem on the way
 * is thrown as PresetProblem, which readPreset turns into the text it returns beside the unchanged
 * base. Writing walks the table of settings and lets a failed conversion reach its caller. Both
 * directions go through checkSetting, so a value refused on reading is not written either.
 */
#include "Preset.h"

#include "Composer.h"
#include "IntConvert.h"
#include "Messages.h"
#include "SettingJson.h"
#include "SettingKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

namespace quill {
namespace {

// Not derived from Failure, so the handlers in takeValue that catch a conversion's Failure cannot
// catch it; it travels up to readPreset.
struct PresetProblem {
    QString text;
};

// A manifest entry's keys that say how a cover is written, which a look
// leaves to each run.
constexpr const char* outputChoices[] = {
    "picture", "output", "format", "quality", "background", "fit-picture", "no-credit", "jobs",
};

// Asked only once a key has matched no setting, to give a more helpful refusal than "unknown key".
bool isOutputChoice(const QString& key)
{
    for (const char* choice : outputChoices) {
        if (key == QLatin1String(choice))
            return true;
    }
    return false;
}

[[noreturn]] void refuseKey(const QString& key, const QString& problem)
{
    // Both texts go into one arg call: with chained calls, a "%2" inside the file's key would
    // itself be replaced.
    throw PresetProblem{QStringLiteral("key \"%1\": %2").arg(key, problem)};
}

// A size that no cover can have whatever the other one is: applySize refuses
// a negative height, and a negative width with a positive height, and the
// background cannot paint a height of 0.
void checkCoverSize(const FieldSource& fields, const SettingKey& key)
{
    const Field field = key.fields.red;
    if (field == Field::CoverWidth) {
        // The height of 1 stands in for the other size, so only the width can fail here; the
        // height's check likewise passes a width of 0.
        if (!isCoverSizeInRange(fieldInteger(fields, field), 1))
            throw FieldFailure(msg::rangeCheckError(), field);
    } else if (field == Field::CoverHeight) {
        const int32_t height = fieldInteger(fields, field);
        if (!isCoverSizeInRange(0, height))
            throw FieldFailure(msg::rangeCheckError(), field);
        // Tested after the range, so a negative height is reported as a range error and only 0 as
        // a cover without rows.
        if (height == 0)
            throw FieldFailure(msg::coverWithoutRows(), field);
    }
}

// Converts the setting as the composition will, and as a size that can make a cover.
void checkSetting(const FieldSource& fields, const SettingKey& key)
{
    checkSettingFields(fields, key);
    checkCoverSize(fields, key);
}

// The offset's two parts, or what is wrong with its form.
QStringList offsetParts(const QString& value)
{
    // "5" gives one part and "1,2,3" three, both refused here; "5," gives two, and its empty
    // second part is left to the caller's conversion.
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 2)
        refuseKey(QLatin1String(PresetOffsetKey), QStringLiteral("takes DX,DY"));
    return parts;
}

void checkVersion(const QJsonObject& object)
{
    const QString key = QLatin1String(PresetVersionKey);
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        throw PresetProblem{
            QStringLiteral("no \"%1\" key: a preset is a JSON object that starts with \"%1\": %2")
                .arg(key)
                .arg(PresetVersion)};
    const QJsonValue value = *found;
    const double version = value.toDouble(0);
    // A string such as "1" fails on its type and 1.5 on the truncation. This comes before the
    // comparison with PresetVersion, so 2.5 is reported as not whole rather than as a later
    // version.
    if (!value.isDouble() || version != std::trunc(version) || version < 1)
        refuseKey(key, QStringLiteral("the version is a whole number from 1, not %1")
                           .arg(value.isDouble() ? settingTextOfJson(value).value_or(QString())
                                                 : jsonTypeName(value)));
    if (version > PresetVersion)
        refuseKey(key, QStringLiteral("version %1 is of a later Quillbox; this one reads version "
                                      "%2 and earlier")
                           .arg(settingTextOfJson(value).value_or(QString()))
                           .arg(PresetVersion));
}

void takeValue(PresetLook& look, const QString& key, const QJsonValue& value)
{
    const std::optional<QString> text = settingTextOfJson(value);
    const SettingKey* setting = settingKeyNamed(key);
    const bool offset = key == QLatin1String(PresetOffsetKey);
    // The name is judged before the value's type, so an unknown key that holds an array is still
    // reported as unknown.
    if (!setting && !offset) {
        if (isOutputChoice(key))
            refuseKey(key, QStringLiteral("says how a cover is written, which is no part of a "
                                          "look: give it on the command line or in a manifest"));
        throw PresetProblem{QStringLiteral("unknown key \"%1\"").arg(key)};
    }
    if (!text)
        refuseKey(key,
                  QStringLiteral("takes a string or a number, not %1").arg(jsonTypeName(value)));
    if (offset) {
        const QStringList parts = offsetParts(*text);
        // Both parts must convert before either is stored. The look keeps them as texts, and
        // presetBytes converts them again.
        for (const QString& part : parts) {
            try {
                parseInteger(part);
            } catch (const Failure& failure) {
                refuseKey(key, failure.message());
            }
        }
        look.offsetX = parts[0];
        look.offsetY = parts[1];
        return;
    }
    // The value is stored first because checkSetting reads it back from the look's fields. A
    // refusal therefore leaves this look partly changed, which is why it has to be a copy.
    const QString problem = setSettingValue(look.fields, *setting, *text);
    if (!problem.isEmpty())
        refuseKey(key, problem);
    try {
        checkSetting(look.fields, *setting);
    } catch (const FieldFailure& failure) {
        refuseKey(key, failure.message());
    }
}

void readInto(const QByteArray& bytes, PresetLook& look)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw PresetProblem{jsonPosition(bytes, error.offset) + QStringLiteral(": ") +
                            error.errorString()};
    if (!document.isObject())
        throw PresetProblem{QStringLiteral("not a preset, which is a JSON object of settings")};
    const QJsonObject object = document.object();
    // Ahead of the other keys, so that a file of a later version is refused for its version and
    // not for some key that version added.
    checkVersion(object);
    // QJsonObject iterates in key order, not file order, so with several bad keys the one reported
    // need not be the first in the file.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() != QLatin1String(PresetVersionKey))
            takeValue(look, it.key(), it.value());
    }
}

// A JSON string of `text`: characters as UTF-8, quotes, backslashes and
// control characters escaped, and a surrogate without its pair escaped as
// the code unit it is, so that the text reads back as it was.
QByteArray jsonString(const QString& text)
{
    QByteArray json = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // The two halves of a pair must be encoded together, as neither alone has a UTF-8 form.
        // The second unit is then skipped.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            json += text.mid(i, 2).toUtf8();
            ++i;
        } else if (unit == u'"' || unit == u'\\') {
            json += '\\';
            json += char(unit.unicode());
        } else if (unit == u'\n') {
            json += "\\n";
        } else if (unit == u'\t') {
            json += "\\t";
        } else if (unit.unicode() < 0x20 || unit.unicode() == 0x7F || unit.isSurrogate()) {
            json += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
        } else {
            json += QString(unit).toUtf8();
        }
    }
    return json + '"';
}

QByteArray integerText(int32_t value)
{
    return QByteArray::number(value);
}

// The setting's value as the preset writes it, its numbers converted.
QByteArray jsonValueOf(const FieldSource& fields, const SettingKey& key)
{
    switch (key.kind) {
    case SettingKey::Kind::Number:
        return integerText(fieldInteger(fields, key.fields.red));
    case SettingKey::Kind::Text:
        return jsonString(fields.fieldText(key.fields.red));
    case SettingKey::Kind::Color:
    case SettingKey::Kind::AutomaticColor:
        // Has to be tested before the channels are converted: an automatic colour's fields are
        // empty, and fieldInteger would throw on them.
        if (key.kind == SettingKey::Kind::AutomaticColor && isAutomaticColor(fields, key.fields))
            return jsonString(settingValueText(fields, key));
        QByteArrayList channels;
        // Whole integers rather than fieldByte's low 8 bits, so a channel of 300 is written as 300
        // and not as 44.
        for (const Field field : key.heldFields())
            channels << integerText(fieldInteger(fields, field));
        return '"' + channels.join(',') + '"';
    }
    return QByteArray();
}

// `value` is inserted as it stands, so it must already be valid JSON, quotes included.
QByteArray member(const char* key, const QByteArray& value)
{
    return "    " + jsonString(QLatin1String(key)) + ": " + value;
}

} // namespace

PresetLook presetLookOf(const FieldSource& fields, int32_t offsetX, int32_t offsetY)
{
    PresetLook look;
    // Copies the texts unconverted, so one that is not an integer goes unnoticed until
    // presetBytes. The loop relies on Field's values running from 0 without gaps.
    for (int i = 0; i < FieldCount; ++i)
        look.fields.set(Field(i), fields.fieldText(Field(i)));
    look.offsetX = QString::number(offsetX);
    look.offsetY = QString::number(offsetY);
    return look;
}

PresetReading readPreset(const QByteArray& bytes, const PresetLook& base)
{
    PresetReading reading{base, QString()};
    try {
        readInto(bytes, reading.look);
    } catch (const PresetProblem& problem) {
        // Starts again from `base`, because the keys read before the problem have already altered
        // reading.look.
        return PresetReading{base, problem.text};
    }
    return reading;
}

QByteArray presetBytes(const PresetLook& look)
{
    QByteArrayList members{member(PresetVersionKey, integerText(PresetVersion))};
    for (const SettingKey& key : settingKeys()) {
        // Throws before the setting is written, and since the bytes are returned only at the end,
        // a caller never gets half a preset.
        checkSetting(look.fields, key);
        members << member(key.name, jsonValueOf(look.fields, key));
    }
    const QByteArray offset =
        integerText(parseInteger(look.offsetX)) + ',' + integerText(parseInteger(look.offsetY));
    members << member(PresetOffsetKey, '"' + offset + '"');
    return "{\n" + members.join(",\n") + "\n}\n";
}

} // namespace quill
