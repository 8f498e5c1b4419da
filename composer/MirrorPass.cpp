#include "Arith.h"
#include "CaptionStyle.h"
#include "Composer.h"
#include "FieldReading.h"

#include <cstring>

namespace quill {

void Composer::MirrorPass()
{
    Settings.MirrorLength = fieldInteger(fields_, Field::txtMirrorLen);
    Settings.StartShading = fieldInteger(fields_, Field::txtStartShading);
    tImg& canvas = freshCaptionCanvas();
    captioned_ = &canvas;
    DrawCaption(Picture.Text, canvas);
    DrawPicture(canvas, Picture.Left, Picture.Top);
    DrawMirror(canvas);
}

tImg& Composer::freshCaptionCanvas()
{
    if (Picture.Text.isEmpty())
        return Picture;
    const bool sameSize =
        working_.Bitmap && working_.Width == Picture.Width && working_.Height == Picture.Height;
    if (!sameSize) {
        CreateImg(working_.Bitmap, Picture.Width, Picture.Height);
        BindRows(working_.Rows, *working_.Bitmap);
        working_.Width = Picture.Width;
        working_.Height = Picture.Height;
    }
    if (Picture.Width > 0) {
        const size_t rowBytes = size_t(Picture.Width) * 3;
        for (int32_t y = 0; y < Picture.Height; ++y)
            std::memcpy(working_.Rows[size_t(y)], Picture.Rows[size_t(y)], rowBytes);
    }
    working_.Left = Picture.Left;
    working_.Top = Picture.Top;
    working_.Right = Picture.Right;
    working_.Bottom = Picture.Bottom;
    working_.Text = Picture.Text;
    return working_;
}

void Composer::DrawCaption(const QString& text, tImg& img)
{
    // The opposite of the background at the cover's middle row.
    const ColorRef color = captionColor(rowColors_.color(truncDiv(Cover.Height, 2)));

    // Both surfaces take the caption's font, and keep it, even for an empty
    // caption: the credit line is drawn in the style left on the cover.
    Surface& own = *img.Bitmap;
    Surface& cover = *Cover.Bitmap;
    setCaptionFont(own, color);
    setCaptionFont(cover, color);
    if (text.isEmpty())
        return; // nothing to draw, nothing to measure

    // The text cell ends on the image's last row and is centred on its width.
    // Both surfaces measure against one device in the same font, so th and tw
    // hold for the cover too.
    const int32_t th = own.textHeight(text);
    const int32_t tw = own.textWidth(text);
    const int32_t x = truncDiv(wrapSub(img.Width, tw), 2);
    own.textOut(x, wrapSub(img.Height, th), text);

    // The cover gets the same text at the same place relative to the image.
    // Inside the image's rectangle the keyed copy covers it with the image's
    // own copy; it shows only where the text reaches beyond the image.
    cover.textOut(wrapAdd(x, img.Left), wrapSub(wrapAdd(img.Top, img.Height), th), text);
}

} // namespace quill
