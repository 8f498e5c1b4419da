/*
 * Supplies the credit line's text and searches downwards for a font size at which it fits the
 * cover.
 */
#include "CreditLine.h"

#include "Arith.h"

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
        // The smallest size is accepted even when too wide, which ends the loop.
        if (width < target || size == CreditSmallestSize)
            return CreditFit{size, width};
    }
}

} // namespace quill
