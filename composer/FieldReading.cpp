/*
 * Converts a field's text to an integer or to that integer's low 8 bits: 300 gives 44.
 */
#include "FieldReading.h"

#include "IntConvert.h"

namespace quill {

int32_t fieldInteger(const FieldSource& source, Field field)
{
    return StrToInt(source.fieldText(field));
}

uint8_t fieldByte(const FieldSource& source, Field field)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(fieldInteger(source, field)));
}

} // namespace quill
