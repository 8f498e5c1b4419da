#include "Composer.h"
#include "RowPainting.h"

namespace quill {

void Composer::paintBackground()
{
    readColorFields(fields_, TopColorFields, settings.topColor);
    readColorFields(fields_, BottomColorFields, settings.bottomColor);

    gradient_.set(settings.topColor, settings.bottomColor, cover.height);

    readColorFields(fields_, TransparentColorFields, settings.transparentColor);

    // One pen line per row from x = 0 to x = cover.width, end excluded: the whole row.
    if (cover.width <= 0)
        return;
    for (int32_t row = 0; row < cover.height; ++row)
        fillPixels(cover.rows[size_t(row)], 0, cover.width, backgroundColorOfRow(row));
}

ColorRef Composer::backgroundColorOfRow(int32_t row)
{
    return packRgb(rowColors_.color(row));
}

} // namespace quill
