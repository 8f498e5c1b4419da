#include "Composer.h"
#include "RowPainting.h"

namespace quill {

void Composer::paintBackground()
{
    settings.topColor.red = fieldInteger(fields_, Field::TopRed);
    settings.topColor.green = fieldInteger(fields_, Field::TopGreen);
    settings.topColor.blue = fieldInteger(fields_, Field::TopBlue);
    settings.bottomColor.red = fieldInteger(fields_, Field::BottomRed);
    settings.bottomColor.green = fieldInteger(fields_, Field::BottomGreen);
    settings.bottomColor.blue = fieldInteger(fields_, Field::BottomBlue);

    gradient_.set(settings.topColor, settings.bottomColor, cover.height);

    settings.transparentColor.setRed(fieldByte(fields_, Field::TransparentRed));
    settings.transparentColor.setGreen(fieldByte(fields_, Field::TransparentGreen));
    settings.transparentColor.setBlue(fieldByte(fields_, Field::TransparentBlue));

    // One pen line per row from x = 0 to x = Width, end excluded: the whole row.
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
