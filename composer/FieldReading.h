#pragma once

#include "Fields.h"

#include <cstdint>

namespace quill {

// The field's text through the standard integer conversion; a text that is
// not an integer throws "'<text>' is not a valid integer value".
int32_t fieldInteger(const FieldSource& source, Field field);

// The low 8 bits of the field's integer: what a colour value's byte keeps.
uint8_t fieldByte(const FieldSource& source, Field field);

} // namespace quill
