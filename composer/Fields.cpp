/*
 * Holds each field's name and default text, and turns field texts into integers, bytes and
 * colours. The colour readers convert through fieldInteger, so a failure names the field it came
 * from. Channels are stored one at a time: a failure in green leaves red already changed.
 */
#include "Fields.h"

#include "IntConvert.h"

namespace quill {
namespace {

struct FieldInfo {
    const char* name;
    const char* initialText;
};

// Indexed by the Field's integer value, so the entries must stand in the order of that
// enumeration.
constexpr FieldInfo fieldInfo[FieldCount] = {
    {"InnerText", ""},       {"txtWide", "800"},         {"txtHigh", "600"},
    {"txtTopRed", "0"},      {"txtTopGreen", "0"},       {"txtTopBlue", "0"},
    {"txtBottomRed", "0"},   {"txtBottomGreen", "0"},    {"txtBottomBlue", "0"},
    {"txtTransRed", "255"},  {"txtTransGreen", "0"},     {"txtTransBlue", "255"},
    {"txtMirrorLen", "200"}, {"txtStartShading", "100"}, {"txtShadowLen", "50"},
    {"txtAngle", "30"},      {"txtShadRed", "127"},      {"txtShadGreen", "127"},
    {"txtShadBlue", "127"},
};

} // namespace

QString fieldName(Field field)
{
    return QString::fromLatin1(fieldInfo[int(field)].name);
}

QString defaultFieldText(Field field)
{
    return QString::fromLatin1(fieldInfo[int(field)].initialText);
}

FieldValues::FieldValues()
{
    for (int i = 0; i < FieldCount; ++i)
        texts_[size_t(i)] = defaultFieldText(Field(i));
}

int32_t fieldInteger(const FieldSource& source, Field field)
{
    // The message is passed on unchanged; only the field is added.
    try {
        return parseInteger(source.fieldText(field));
    } catch (const Failure& failure) {
        throw FieldFailure(failure.message(), field);
    }
}

uint8_t fieldByte(const FieldSource& source, Field field)
{
    // Out of range values wrap instead of failing: 256 gives 0 and -1 gives 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(fieldInteger(source, field)));
}

void readColorFields(const FieldSource& source, ColorFields fields, Rgb& color)
{
    // Here the whole integer is kept, so 300 stays 300; the ColorValue overload keeps a byte.
    color.red = fieldInteger(source, fields.red);
    color.green = fieldInteger(source, fields.green);
    color.blue = fieldInteger(source, fields.blue);
}

void readColorFields(const FieldSource& source, ColorFields fields, ColorValue& color)
{
    color.setRed(fieldByte(source, fields.red));
    color.setGreen(fieldByte(source, fields.green));
    color.setBlue(fieldByte(source, fields.blue));
}

bool isAutomaticColor(const FieldSource& source, ColorFields fields)
{
    // One filled channel is enough to make the colour explicit.
    for (const Field field : fields.channels()) {
        if (!source.fieldText(field).isEmpty())
            return false;
    }
    return true;
}

std::optional<ColorValue> readAutomaticColorFields(const FieldSource& source, ColorFields fields)
{
    // Tested before any conversion, so three empty texts are never parsed as integers.
    if (isAutomaticColor(source, fields))
        return std::nullopt;
    ColorValue color;
    readColorFields(source, fields, color);
    return color;
}

ColorRef transparentColorIn(const FieldSource& source)
{
    ColorValue transparent;
    readColorFields(source, TransparentColorFields, transparent);
    return transparent.asColorRef();
}

} // namespace quill
