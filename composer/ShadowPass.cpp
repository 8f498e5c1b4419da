#include "Arith.h"
#include "Composer.h"
#include "FieldReading.h"
#include "RowPainting.h"
#include "ShadowGeometry.h"

namespace quill {

void Composer::paintShadow()
{
    settings.shadowLength = fieldInteger(fields_, Field::ShadowLength);
    settings.shadowAngle = fieldInteger(fields_, Field::ShadowAngle);
    settings.shadowColor.setRed(fieldByte(fields_, Field::ShadowRed));
    settings.shadowColor.setGreen(fieldByte(fields_, Field::ShadowGreen));
    settings.shadowColor.setBlue(fieldByte(fields_, Field::ShadowBlue));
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
