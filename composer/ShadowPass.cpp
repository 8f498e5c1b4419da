#include "Arith.h"
#include "Composer.h"
#include "FieldReading.h"
#include "RowPainting.h"
#include "ShadowGeometry.h"

namespace quill {

void Composer::ShadowPass()
{
    Settings.ShadowLength = fieldInteger(fields_, Field::txtShadowLen);
    Settings.ShadowAngle = fieldInteger(fields_, Field::txtAngle);
    Settings.ShadowColor.setRed(fieldByte(fields_, Field::txtShadRed));
    Settings.ShadowColor.setGreen(fieldByte(fields_, Field::txtShadGreen));
    Settings.ShadowColor.setBlue(fieldByte(fields_, Field::txtShadBlue));
    DrawShadow(Picture);
}

void Composer::DrawShadow(const tImg& img)
{
    const int32_t length = Settings.ShadowLength;
    // On a cover 0 pixels wide every line is empty.
    if (length < 1 || Cover.Width <= 0)
        return;
    const double tangent = shadowTangent(Settings.ShadowAngle);
    const int32_t lineZeroRow = wrapSub(img.Bottom, 2);

    // Lines whose row lies off the cover paint nothing and change nothing, so
    // only the lines that meet the cover's rows are drawn; a length of two
    // billion costs no more than the cover's height.
    for (const LineRun& run : visibleShadowLines(img.Bottom, length, Cover.Height)) {
        for (int64_t c64 = run.first; c64 < run.end; ++c64) {
            const int32_t c = int32_t(c64);
            const int32_t y = wrapSub(lineZeroRow, c);
            const ColorRef color =
                shadowLineColor(Settings.ShadowColor, rowColors_.color(y), c, length);
            const int32_t u = shadowReach(tangent, c, Cover.Width);
            drawRowLine(Cover, wrapSub(wrapSub(img.Left, u), 1), y, wrapAdd(img.Right, u), color);
        }
    }
}

} // namespace quill
