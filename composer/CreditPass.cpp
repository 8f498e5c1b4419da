#include "CreditPass.h"

#include "Arith.h"
#include "CaptionPass.h"
#include "Composer.h"
#include "CreditGlyphs.h"

#include <algorithm>

namespace quill {

namespace {

const CreditLineGlyphs& creditLineGlyphs(bool bold, int32_t size)
{
    return creditLines[bold ? 1 : 0][size - CreditSmallestSize];
}

} // namespace

CreditFit fitCreditSize(Surface& surface, int32_t coverWidth)
{
    const int32_t target = wrapSub(coverWidth, CreditMargin);
    for (int32_t size = CreditLargestSize;; --size) {
        surface.setFontSize(size);
        const int32_t width = creditLineGlyphs(surface.fontBold(), size).width;
        if (width < target || size == CreditSmallestSize)
            return CreditFit{size, width};
    }
}

namespace {

// Antialiased text as Qt's painter blends it: the pixel moves towards the
// text's colour by coverage / 255, rounded to the nearest level.
uint8_t blendTowards(uint8_t pixel, uint8_t text, uint8_t coverage)
{
    return uint8_t((text * coverage + pixel * (255 - coverage) + 127) / 255);
}

// The credit's glyphs, one after the other, with the text's cell at (x, y);
// whatever falls outside the surface is clipped.
void drawCreditGlyphs(Surface& surface, const CreditLineGlyphs& line, int32_t x, int32_t y,
                      ColorRef color)
{
    const uint8_t textBytes[3] = {blueOf(color), greenOf(color), redOf(color)};
    for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const CreditGlyph& glyph = creditGlyphs[g];
        const int64_t left = int64_t(x) + glyph.left, top = int64_t(y) + glyph.top;
        const int64_t firstColumn = std::max<int64_t>(0, -left);
        const int64_t endColumn = std::min<int64_t>(glyph.width, surface.width() - left);
        const int64_t firstRow = std::max<int64_t>(0, -top);
        const int64_t endRow = std::min<int64_t>(glyph.height, surface.height() - top);
        for (int64_t row = firstRow; row < endRow; ++row) {
            const uint8_t* coverage =
                creditCoverage + glyph.coverageOffset + size_t(row * glyph.width);
            uint8_t* pixel = surface.rowAddress(int32_t(top + row)) + 3 * (left + firstColumn);
            for (int64_t column = firstColumn; column < endColumn; ++column, pixel += 3) {
                const uint8_t cover = coverage[column];
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = blendTowards(pixel[channel], textBytes[channel], cover);
            }
        }
    }
}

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
    const ColorRef white = makeColorRef(255, 255, 255), black = makeColorRef(0, 0, 0);
    surface.setFontColor(white);
    surface.setFontName(captionFontName());
    const CreditFit fit = fitCreditSize(surface, settings.coverWidth);
    const CreditLineGlyphs& glyphs = creditLineGlyphs(surface.fontBold(), fit.size);
    const int32_t h = glyphs.height;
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
        drawCreditGlyphs(surface, glyphs, wrapSub(x, 1), wrapSub(y, 1), white);
        drawCreditGlyphs(surface, glyphs, wrapAdd(x, 1), wrapSub(y, 1), white);
        drawCreditGlyphs(surface, glyphs, wrapSub(x, 1), wrapAdd(y, 1), white);
        drawCreditGlyphs(surface, glyphs, wrapAdd(x, 1), wrapAdd(y, 1), white);
    }
    surface.setFontColor(black);
    if (!alreadyDrawn) {
        drawCreditGlyphs(surface, glyphs, x, y, black);
        lastCredit_ = CreditRows{top, surface.width(), surface.height(), rowsFrom(surface, top)};
    }
}

} // namespace quill
