#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// The standard conversion of an edit field's text to a signed 32-bit integer:
// leading blanks, an optional sign, then decimal digits or a hexadecimal
// number introduced by "$", "x", "X", "0x" or "0X"; nothing may follow.
// Decimal values must fit in 32 bits; hexadecimal ones are 32-bit patterns.
// Throws Failure("'<text>' is not a valid integer value").
int32_t parseInteger(const QString& text);

} // namespace quill
