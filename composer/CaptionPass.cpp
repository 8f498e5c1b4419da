#include "CaptionPass.h"

#include "Arith.h"
#include "Composer.h"

#include <cstring>

namespace quill {

ColorRef captionColor(const Rgb& background)
{
    auto opposite = [](int32_t g) {
        return uint8_t(uint32_t(wrapMul(truncDiv(wrapSub(255, g), 64), 64)));
    };
    return makeColorRef(opposite(background.red), opposite(background.green),
                        opposite(background.blue));
}

void setCaptionFont(Surface& surface, ColorRef color)
{
    surface.setBrushClear(true);
    surface.setFontColor(color);
    surface.setFontSize(CaptionFontSize);
    surface.setFontName(captionFontName());
    surface.setFontBold(true);
}

ImageRecord& Composer::freshCaptionCanvas()
{
    if (picture.text.isEmpty())
        return picture;
    const bool sameSize =
        working_.bitmap && working_.width == picture.width && working_.height == picture.height;
    if (!sameSize) {
        createBitmap(working_.bitmap, picture.width, picture.height);
        bindRows(working_.rows, *working_.bitmap);
        working_.width = picture.width;
        working_.height = picture.height;
    }
    if (picture.width > 0) {
        const size_t rowBytes = size_t(picture.width) * 3;
        for (int32_t y = 0; y < picture.height; ++y)
            std::memcpy(working_.rows[size_t(y)], picture.rows[size_t(y)], rowBytes);
    }
    working_.left = picture.left;
    working_.top = picture.top;
    working_.right = picture.right;
    working_.bottom = picture.bottom;
    working_.text = picture.text;
    return working_;
}

ColorRef Composer::captionColorNow()
{
    // The opposite of the background at the cover's middle row.
    return fixedCaptionColor.value_or(captionColor(rowColors_.color(truncDiv(cover.height, 2))));
}

void Composer::drawCaption(const QString& text, ImageRecord& img)
{
    const ColorRef color = captionColorNow();

    // Both surfaces take the caption's font, and keep it, even for an empty
    // caption: the credit line is drawn in the style left on the cover.
    Surface& own = *img.bitmap;
    Surface& coverSurface = *cover.bitmap;
    setCaptionFont(own, color);
    setCaptionFont(coverSurface, color);
    if (text.isEmpty())
        return; // nothing to draw, nothing to measure

    // The text cell ends on the image's last row and is centred on its width.
    // Both surfaces measure against one device in the same font, so the
    // cell's size holds for the cover too.
    const int32_t cellHeight = own.textHeight(text);
    const int32_t cellWidth = own.textWidth(text);
    const int32_t x = truncDiv(wrapSub(img.width, cellWidth), 2);
    own.textOut(x, wrapSub(img.height, cellHeight), text);

    // The cover gets the same text at the same place relative to the image.
    // Inside the image's rectangle the keyed copy covers it with the image's
    // own copy; it shows only where the text reaches beyond the image.
    coverSurface.textOut(wrapAdd(x, img.left), wrapSub(wrapAdd(img.top, img.height), cellHeight),
                         text);
}

} // namespace quill
