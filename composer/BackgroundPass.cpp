#include "Composer.h"
#include "FieldReading.h"
#include "RowPainting.h"

namespace quill {

void Composer::BackgroundPass()
{
    Settings.TopColor.R = fieldInteger(fields_, Field::txtTopRed);
    Settings.TopColor.G = fieldInteger(fields_, Field::txtTopGreen);
    Settings.TopColor.B = fieldInteger(fields_, Field::txtTopBlue);
    Settings.BottomColor.R = fieldInteger(fields_, Field::txtBottomRed);
    Settings.BottomColor.G = fieldInteger(fields_, Field::txtBottomGreen);
    Settings.BottomColor.B = fieldInteger(fields_, Field::txtBottomBlue);

    gradient_.SetGradient(Settings.TopColor, Settings.BottomColor, Cover.Height);

    Settings.TransparentColor.setRed(fieldByte(fields_, Field::txtTransRed));
    Settings.TransparentColor.setGreen(fieldByte(fields_, Field::txtTransGreen));
    Settings.TransparentColor.setBlue(fieldByte(fields_, Field::txtTransBlue));

    // One pen line per row from x = 0 to x = Width, end excluded: the whole row.
    if (Cover.Width <= 0)
        return;
    for (int32_t row = 0; row < Cover.Height; ++row)
        fillPixels(Cover.Rows[size_t(row)], 0, Cover.Width, packRGB(rowColors_.color(row)));
}

} // namespace quill
