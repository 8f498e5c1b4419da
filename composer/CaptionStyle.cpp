/*
 * Sets the caption's look: a colour opposed to its background, and the font state it is drawn in.
 */
#include "CaptionStyle.h"

#include "Arith.h"

namespace quill {

QString captionFontName()
{
    return QStringLiteral("Tahoma");
}

ColorRef captionColor(const Rgb& background)
{
    // Division truncates before scaling: 100 gives 155 div 64 = 2, so 128.
    auto opposite = [](int32_t g) {
        return uint8_t(uint32_t(wrapMul(truncDiv(wrapSub(255, g), 64), 64)));
    };
    return makeColorRef(opposite(background.R), opposite(background.G), opposite(background.B));
}

void setCaptionFont(Surface& surface, ColorRef color)
{
    surface.setBrushClear(true);
    surface.setFontColor(color);
    surface.setFontSize(CaptionFontSize);
    surface.setFontName(captionFontName());
    surface.setFontBold(true);
}

} // namespace quill
