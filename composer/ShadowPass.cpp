#include "ShadowPass.h"

#include "Arith.h"
#include "Composer.h"
#include "RowPainting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {
namespace {

// pi rounded to the extended format: 3.14159265358979323851...
constexpr long double ExtendedPi = 3.141592653589793238462643383279502884L;

} // namespace

double shadowTangent(int32_t angleDegrees)
{
    const double radians =
        static_cast<double>(static_cast<long double>(angleDegrees) / 180.0L * ExtendedPi);
    const long double r = radians;
    return static_cast<double>(std::sin(r) / std::cos(r));
}

bool tangentOutOfRange(double tangent)
{
    return std::fabs(tangent) > double(std::numeric_limits<int32_t>::max());
}

int32_t shadowReach(double tangent, int32_t line, int32_t coverWidth)
{
    const long double reach = static_cast<long double>(tangent) * line;
    if (tangentOutOfRange(tangent)) {
        const long double limit = std::max<int64_t>(int64_t(coverWidth) - 1, 0);
        if (reach > limit)
            return int32_t(limit);
        if (reach < -limit)
            return -int32_t(limit);
    }
    // llrintl rounds to nearest with ties to even, as roundToInt32 does, and
    // is much the faster where the value fits 64 bits.
    constexpr long double fast = 4611686018427387904.0L; // 2^62
    if (reach > -fast && reach < fast)
        return int32_t(uint32_t(uint64_t(std::llrint(reach))));
    return roundToInt32(reach);
}

ColorRef shadowLineColor(const ColorValue& shadow, const Rgb& background, int32_t line,
                         int32_t length)
{
    if (length <= MaxWrappingShadowLength) {
        // (length - line) * s fits; c * g and the sum wrap. length >= 1, so
        // the division is a plain truncating one.
        const int32_t shadowWeight = length - line;
        auto fade = [&](uint8_t s, int32_t g) {
            return uint8_t(wrapAdd(shadowWeight * s, wrapMul(line, g)) / length);
        };
        return makeColorRef(fade(shadow.red(), background.red),
                            fade(shadow.green(), background.green),
                            fade(shadow.blue(), background.blue));
    }
    const int64_t shadowWeight = int64_t(length) - line;
    auto fade = [&](uint8_t s, int32_t g) {
        return uint8_t((shadowWeight * s + int64_t(line) * g) / length);
    };
    return makeColorRef(fade(shadow.red(), background.red), fade(shadow.green(), background.green),
                        fade(shadow.blue(), background.blue));
}

std::array<LineRun, 2> visibleShadowLines(int32_t bottom, int32_t length, int32_t coverHeight)
{
    std::array<LineRun, 2> runs{LineRun{0, 0}, LineRun{0, 0}};
    if (length < 1 || coverHeight < 1)
        return runs;
    // Unwrapped, line c lies on row Y = bottom - 2 - c, between -2^32 and
    // 2^31 - 3; rows below -2^31 wrap to Y + 2^32. So the cover's rows are met
    // by the lines whose Y is in [0, coverHeight) and by those whose Y + 2^32 is.
    const int64_t top = int64_t(bottom) - 2;
    const int64_t wrap = int64_t(1) << 32;
    auto run = [&](int64_t rowOfLineZero) {
        const int64_t first = std::max<int64_t>(rowOfLineZero - coverHeight + 1, 0);
        const int64_t end = std::min<int64_t>(rowOfLineZero + 1, length);
        return first < end ? LineRun{first, end} : LineRun{0, 0};
    };
    runs[0] = run(top);
    runs[1] = run(top + wrap);
    return runs;
}

void Composer::paintShadow()
{
    settings.shadowLength = fieldInteger(fields_, Field::ShadowLength);
    settings.shadowAngle = fieldInteger(fields_, Field::ShadowAngle);
    readColorFields(fields_, ShadowColorFields, settings.shadowColor);
    drawShadow(picture);
}

void Composer::drawShadow(const ImageRecord& img)
{
    const int32_t length = settings.shadowLength;
    // On a cover 0 pixels wide every line is empty.
    if (length < 1 || cover.width <= 0)
        return;
    const double tangent = shadowTangent(settings.shadowAngle);
    const int32_t lineZeroRow = wrapSub(img.bottom, 2);

    // Lines whose row lies off the cover paint nothing and change nothing, so
    // only the lines that meet the cover's rows are drawn; a length of two
    // billion costs no more than the cover's height.
    for (const LineRun& run : visibleShadowLines(img.bottom, length, cover.height)) {
        for (int64_t c64 = run.first; c64 < run.end; ++c64) {
            const int32_t c = int32_t(c64);
            const int32_t y = wrapSub(lineZeroRow, c);
            const ColorRef color =
                shadowLineColor(settings.shadowColor, rowColors_.color(y), c, length);
            const int32_t u = shadowReach(tangent, c, cover.width);
            drawRowLine(cover, wrapSub(wrapSub(img.left, u), 1), y, wrapAdd(img.right, u), color);
        }
    }
}

} // namespace quill
