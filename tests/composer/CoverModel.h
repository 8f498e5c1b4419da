#pragma once

// An independent model of a text-free composition (background, shadow,
// picture, reflection), worked out pixel by pixel from the formulas: the
// shadow row by row (which line, if any, lies on this row), the reflection
// destination row by destination row. Whole-cover tests compare every pixel
// of the composer's cover with it.

#include "Color.h"
#include "ComposerTestSupport.h"
#include "Fields.h"

namespace quill::test {

struct ModelSettings {
    quill::Rgb top, bottom;
    uint8_t transparent[3]; // red, green, blue
    int32_t shadowLength, shadowAngle;
    uint8_t shadow[3]; // red, green, blue
    int32_t reflectionLength, startShading;
};

// One channel of the reflection at step i of a reflection `length` (M) long:
// (src * (M - i) + background * i) div M in wrapping 32-bit arithmetic,
// truncated toward zero, low 8 bits kept. ASSUMPTION: length != 0.
uint8_t reflectionChannel(int32_t source, int32_t background, int32_t step, int32_t length);

// The settings as the passes read them from these field texts.
ModelSettings modelSettingsFrom(const quill::FieldSource& fields);

struct ModelResult {
    Pixels cover;
    bool divisionByZero = false; // the reflection's blend would divide by 0
};

// The cover W x H after the background, shadow and picture-with-reflection
// passes, the picture placed with its top-left corner at (left, top).
ModelResult modelCover(const ModelSettings& s, const Pixels& picture, int32_t coverWidth,
                       int32_t coverHeight, int32_t left, int32_t top);

} // namespace quill::test
