/*
 * Translates between a setting's single written value and the one or three field texts that hold
 * it. A constant table ties each name to a kind and its fields; lookups by name or by field return
 * entries of that table, and the functions that write, read and check values branch on the entry's
 * kind. Writing checks only the number of parts, so text that is no number is stored and fails
 * later, when checkSettingFields or another reader converts it.
 */
#include "SettingKeys.h"

#include <QStringList>

namespace quill {
namespace {

using Kind = SettingKey::Kind;

// Repeats the field in all three places, though heldFields exposes just the first for a setting
// that is no colour.
constexpr ColorFields one(Field field)
{
    return ColorFields{field, field, field};
}

constexpr SettingKey keys[] = {
    {"width", Kind::Number, one(Field::CoverWidth)},
    {"height", Kind::Number, one(Field::CoverHeight)},
    {"caption", Kind::Text, one(Field::Caption)},
    {"top", Kind::Color, TopColorFields},
    {"bottom", Kind::Color, BottomColorFields},
    {"transparent", Kind::Color, TransparentColorFields},
    {"mirror-length", Kind::Number, one(Field::ReflectionLength)},
    {"start-shading", Kind::Number, one(Field::StartShading)},
    {"shadow-length", Kind::Number, one(Field::ShadowLength)},
    {"shadow-angle", Kind::Number, one(Field::ShadowAngle)},
    {"shadow-color", Kind::Color, ShadowColorFields},
};

const QString AutomaticValue = QStringLiteral("auto");

} // namespace

std::span<const Field> SettingKey::heldFields() const
{
    // The span points into this key, so it must not outlive it; its order, red first, is the order
    // of the parts in "R,G,B".
    return std::span<const Field>(&fields.red, isColor() ? 3 : 1);
}

QString SettingKey::valueShape() const
{
    switch (kind) {
    case Kind::Number:
        return QStringLiteral("N");
    case Kind::Text:
        return QStringLiteral("TEXT");
    case Kind::Color:
        return QStringLiteral("R,G,B");
    case Kind::AutomaticColor:
        break;
    }
    return QStringLiteral("R,G,B or auto");
}

std::span<const SettingKey> settingKeys()
{
    return keys;
}

const SettingKey* settingKeyNamed(const QString& name)
{
    for (const SettingKey& key : keys) {
        // The match is exact and case-sensitive, and the pointer returned stays valid because the
        // table is static.
        if (name == QLatin1String(key.name))
            return &key;
    }
    return nullptr;
}

const SettingKey& settingKeyOf(Field field)
{
    for (const SettingKey& key : keys) {
        for (const Field held : key.heldFields()) {
            if (held == field)
                return key;
        }
    }
    // Every field belongs to one setting (SettingKeysTest checks it).
    return keys[0];
}

QString setSettingValue(FieldValues& fields, const SettingKey& key, const QString& value)
{
    if (!key.isColor()) {
        fields.set(key.fields.red, value);
        return QString();
    }
    if (key.kind == Kind::AutomaticColor && value == AutomaticValue) {
        for (const Field field : key.heldFields())
            fields.set(field, QString());
        return QString();
    }
    const QStringList parts = value.split(QLatin1Char(','));
    // Checked before any field is set, so "1,2" is refused with the old colour intact. Empty parts
    // count: "1,,3" passes and leaves the middle field empty.
    if (parts.size() != 3)
        return QStringLiteral("takes %1").arg(key.valueShape());
    for (int i = 0; i < 3; ++i)
        fields.set(key.heldFields()[size_t(i)], parts[i]);
    return QString();
}

QString settingValueText(const FieldSource& fields, const SettingKey& key)
{
    if (!key.isColor())
        return fields.fieldText(key.fields.red);
    if (key.kind == Kind::AutomaticColor && isAutomaticColor(fields, key.fields))
        return AutomaticValue;
    QStringList parts;
    for (const Field field : key.heldFields())
        parts << fields.fieldText(field);
    return parts.join(QLatin1Char(','));
}

void checkSettingFields(const FieldSource& fields, const SettingKey& key)
{
    switch (key.kind) {
    case Kind::Text:
        return;
    case Kind::Number:
        // The converted number is dropped; the call is made for the exception it throws.
        fieldInteger(fields, key.fields.red);
        return;
    case Kind::Color: {
        Rgb color;
        readColorFields(fields, key.fields, color);
        return;
    }
    case Kind::AutomaticColor:
        readAutomaticColorFields(fields, key.fields);
        return;
    }
}

} // namespace quill
