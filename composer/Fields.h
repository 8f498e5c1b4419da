#pragma once

#include "Color.h"
#include "Failure.h"
#include "Settings.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace quill {

// The edit fields that hold the cover's settings. The passes read them, as
// text, at the moment they run; the window's edit fields, the command-line
// renderer and the tests each supply the texts through FieldSource.
enum class Field {
    Caption,
    CoverWidth,
    CoverHeight,
    TopRed,
    TopGreen,
    TopBlue,
    BottomRed,
    BottomGreen,
    BottomBlue,
    TransparentRed,
    TransparentGreen,
    TransparentBlue,
    ReflectionLength,
    StartShading,
    ShadowLength,
    ShadowAngle,
    ShadowRed,
    ShadowGreen,
    ShadowBlue,
};

inline constexpr int FieldCount = int(Field::ShadowBlue) + 1;

// The field's name as the window knows it ("txtWide"), used as the edit's objectName.
QString fieldName(Field field);
// The text a field holds when the window opens ("800" for Field::CoverWidth).
QString defaultFieldText(Field field);

class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual QString fieldText(Field field) const = 0;
};

// Plain field texts, starting at the window's defaults.
class FieldValues : public FieldSource {
public:
    FieldValues();
    QString fieldText(Field field) const override { return texts_[size_t(field)]; }
    void set(Field field, const QString& text) { texts_[size_t(field)] = text; }

private:
    std::array<QString, FieldCount> texts_;
};

// A field whose text is not an integer: the conversion's failure, with the
// field it came from, so that the window can show the user where it is.
class FieldFailure : public Failure {
public:
    FieldFailure(QString message, Field field) : Failure(std::move(message)), field_(field) {}
    Field field() const { return field_; }

private:
    Field field_;
};

// The field's text through the standard integer conversion; a text that is
// not an integer throws FieldFailure "'<text>' is not a valid integer value".
int32_t fieldInteger(const FieldSource& source, Field field);

// The low 8 bits of the field's integer: what a colour value's byte keeps.
uint8_t fieldByte(const FieldSource& source, Field field);

// The three fields that hold one colour: its red, green and blue texts.
struct ColorFields {
    Field red, green, blue;

    constexpr std::array<Field, 3> channels() const { return {red, green, blue}; }
};

inline constexpr ColorFields TopColorFields{Field::TopRed, Field::TopGreen, Field::TopBlue};
inline constexpr ColorFields BottomColorFields{Field::BottomRed, Field::BottomGreen,
                                               Field::BottomBlue};
inline constexpr ColorFields TransparentColorFields{Field::TransparentRed, Field::TransparentGreen,
                                                    Field::TransparentBlue};
inline constexpr ColorFields ShadowColorFields{Field::ShadowRed, Field::ShadowGreen,
                                               Field::ShadowBlue};

// Reads a colour's fields into `color` in the order red, green, blue, each
// channel stored as soon as it is read: a field that is not an integer throws
// its FieldFailure with the channels before it already stored. The Rgb form
// keeps whole integers, the ColorValue form each channel's low 8 bits
// (fieldByte) and leaves the fourth byte alone.
void readColorFields(const FieldSource& source, ColorFields fields, Rgb& color);
void readColorFields(const FieldSource& source, ColorFields fields, ColorValue& color);

// A colour that may be left to the composer: when its three fields are all
// empty it is automatic and has no value of its own; otherwise the fields are
// read as readColorFields reads a ColorValue, an empty one failing as any
// text that is not an integer does.
bool isAutomaticColor(const FieldSource& source, ColorFields fields);
std::optional<ColorValue> readAutomaticColorFields(const FieldSource& source, ColorFields fields);

// The transparent colour as the background pass reads it from its three
// fields: what a picture's transparent pixels become when it is opened.
ColorRef transparentColorIn(const FieldSource& source);

} // namespace quill
