#include "CreditPass.h"

#include "Arith.h"
#include "CaptionPass.h"
#include "Composer.h"

#include <algorithm>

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

namespace {

// The cover's rows from `top` down to its last, as bytes: what the credit
// line may have changed.
QByteArray rowsFrom(const Surface& cover, int32_t top)
{
    QByteArray rows;
    const qsizetype rowBytes = qsizetype(cover.width()) * 3;
    for (int32_t y = std::max(top, 0); y < cover.height(); ++y)
        rows.append(reinterpret_cast<const char*>(cover.rowAddress(y)), rowBytes);
    return rows;
}

} // namespace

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
    const int32_t top = wrapSub(y, 1);
    // Antialiased text drawn over itself grows darker at its edges: a credit
    // still on the cover as it was drawn is not drawn again, so a save tried
    // again after a failure writes the same pixels as the first attempt.
    const bool alreadyDrawn = lastCredit_.top == top && lastCredit_.width == surface.width() &&
                              lastCredit_.height == surface.height() &&
                              lastCredit_.rows == rowsFrom(surface, top);
    if (!alreadyDrawn) {
        surface.textOut(wrapSub(x, 1), wrapSub(y, 1), text);
        surface.textOut(wrapAdd(x, 1), wrapSub(y, 1), text);
        surface.textOut(wrapSub(x, 1), wrapAdd(y, 1), text);
        surface.textOut(wrapAdd(x, 1), wrapAdd(y, 1), text);
    }
    surface.setFontColor(makeColorRef(0, 0, 0));
    if (!alreadyDrawn) {
        surface.textOut(x, y, text);
        lastCredit_ = CreditRows{top, surface.width(), surface.height(), rowsFrom(surface, top)};
    }
}

} // namespace quill
