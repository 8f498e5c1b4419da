#pragma once

#include "Color.h"
#include "Settings.h"

#include <array>
#include <cstdint>

namespace quill {

// The arithmetic of the floor shadow's lines, which Composer::drawShadow
// paints. Line c lies on row picture.bottom - 2 - c, reaches u = Round(t * c) pixels
// past the picture's sides and fades from the shadow colour towards the
// background of its row.

// tan of the angle in degrees: the angle is turned into radians in extended
// precision (angle / 180 * pi) and stored as a double; its sine over its
// cosine, in extended precision, is rounded to a double.
double shadowTangent(int32_t angleDegrees);

// True for a tangent that does not fit a 32-bit reach (angles of 90 degrees
// plus a multiple of 180).
bool tangentOutOfRange(double tangent);

// u for line c: t * c in extended precision, rounded to nearest with ties to
// even, keeping the low 32 bits. For a tangent out of range u is clamped to
// +-(coverWidth - 1), so no line reaches more than the cover's width past the
// picture; line 0 still has u = 0.
int32_t shadowReach(double tangent, int32_t line, int32_t coverWidth);

// The longest shadow whose fade stays in 32 bits: (length - c) * 255 fits
// for every line c.
inline constexpr int32_t MaxWrappingShadowLength = INT32_MAX / 255; // 8421504

// The pen colour of line c of `length` lines: per channel
// ((length - c) * shadow + c * background) div length, truncated toward zero,
// keeping the low 8 bits. Up to MaxWrappingShadowLength the sum is signed
// 32-bit arithmetic that wraps, so an extreme background (a colour field of
// -1000000000) wraps exactly as in 32 bits; beyond it (length - c) * shadow
// alone would leave 32 bits, and the fade is worked out exactly in 64 bits.
// ASSUMPTION: 0 <= line < length.
ColorRef shadowLineColor(const ColorValue& shadow, const Rgb& background, int32_t line,
                         int32_t length);

// The lines c in [first, end) of a shadow of `length` lines whose row
// (bottom - 2 - c, wrapping in 32 bits) lies on a cover `coverHeight` rows
// high, as at most two runs in increasing order of c; the lines in between
// paint nothing. Bounded by the cover's height whatever the length.
struct LineRun {
    int64_t first;
    int64_t end;
};
std::array<LineRun, 2> visibleShadowLines(int32_t bottom, int32_t length, int32_t coverHeight);

} // namespace quill
