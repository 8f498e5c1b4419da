#pragma once

#include "Fields.h"

#include <QString>
#include <array>
#include <span>

namespace quill {

// The cover's settings under the names that the renderer's options (after
// their two dashes), a manifest's keys and a preset's keys all share:
// "width", "caption", "top", "shadow-color". Each names the fields that hold
// it, so that every reader of a setting reads the same fields the same way.
struct SettingKey {
    enum class Kind {
        Number,         // one field, a whole number
        Text,           // one field, any text
        Color,          // three fields, written "R,G,B"
        AutomaticColor, // three fields, "R,G,B", or all three empty ("auto"): the composer's choice
    };

    const char* name;
    Kind kind;
    // Number and Text use red alone; the colours use all three.
    ColorFields fields;

    bool isColor() const { return kind == Kind::Color || kind == Kind::AutomaticColor; }
    // The fields the setting holds, in the order they are read.
    std::span<const Field> heldFields() const;
    // The form a value takes, for messages: "N", "TEXT", "R,G,B", "R,G,B or auto".
    QString valueShape() const;
};

// Every setting, in the order the window shows them.
std::span<const SettingKey> settingKeys();

// The setting of that name, or none.
const SettingKey* settingKeyNamed(const QString& name);

// The setting that holds a field ("top" for Field::TopGreen).
const SettingKey& settingKeyOf(Field field);

// Sets the setting's fields from a value as a user writes it: the text
// itself for a number (converted only when the composition needs it) or a
// text, three parts split at "," for a colour, "auto" for an automatic
// colour left to the composer. Returns what is wrong with the value's form
// (a wrong number of parts), empty when it was taken.
QString setSettingValue(FieldValues& fields, const SettingKey& key, const QString& value);

// The setting's value as setSettingValue takes it: "R,G,B" for a colour,
// "auto" for an automatic colour whose fields are all empty.
QString settingValueText(const FieldSource& fields, const SettingKey& key);

// Converts the setting's fields as the composition will, throwing the
// FieldFailure of the first that does not convert.
void checkSettingFields(const FieldSource& fields, const SettingKey& key);

} // namespace quill
