#include "CreditPass.h"

#include "Arith.h"
#include "CaptionPass.h"
#include "Composer.h"

namespace quill {

QString creditText()
{
    return QStringLiteral("Создано в Quillbox");
}

CreditFit fitCreditSize(Surface& surface, const QString& text, int32_t coverWidth)
{
    const int32_t target = wrapSub(coverWidth, CreditMargin);
    for (int32_t size = CreditLargestSize;; --size) {
        surface.setFontSize(size);
        const int32_t width = surface.textWidth(text);
        if (width < target || size == CreditSmallestSize)
            return CreditFit{size, width};
    }
}

void Composer::drawCredit()
{
    Surface& surface = *cover.bitmap;
    const QString text = creditText();
    surface.setFontColor(makeColorRef(255, 255, 255));
    surface.setFontName(captionFontName());
    const CreditFit fit = fitCreditSize(surface, text, settings.coverWidth);
    const int32_t h = surface.textHeight(text);
    surface.setBrushClear(true);

    // The black cell ends at the cover's right and bottom edges; the white
    // copies one pixel off diagonally edge its strokes.
    const int32_t x = wrapSub(settings.coverWidth, fit.width);
    const int32_t y = wrapSub(settings.coverHeight, h);
    surface.textOut(wrapSub(x, 1), wrapSub(y, 1), text);
    surface.textOut(wrapAdd(x, 1), wrapSub(y, 1), text);
    surface.textOut(wrapSub(x, 1), wrapAdd(y, 1), text);
    surface.textOut(wrapAdd(x, 1), wrapAdd(y, 1), text);
    surface.setFontColor(makeColorRef(0, 0, 0));
    surface.textOut(x, y, text);
}

} // namespace quill
