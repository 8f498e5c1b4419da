#pragma once

#include <cstdint>

namespace quill {

// The reflection's blend; Composer::drawReflection paints it below the picture.

// One channel of the reflection at step i of a reflection `length` (M) long,
// for every source byte 0..255 at once: (src * (M - i) + background * i) div M
// in wrapping 32-bit arithmetic, truncated toward zero, low 8 bits kept. A
// step's blend of one channel is then a table lookup per pixel.
// ASSUMPTION: length != 0.
void buildReflectionBlend(uint8_t table[256], int32_t background, int32_t step, int32_t length);

} // namespace quill
