/*
 * Checks the credit's wording, its choice of font size and its drawing in the cover's lower right
 * corner. Expected sizes come from measuring the text on separate surfaces, and expected pixels
 * from drawing the credit by hand on a copy of the cover taken just before drawCredit runs. The
 * font weight is passed through all the helpers because the credit keeps whatever weight the cover
 * already has, and the measured width is taken for that weight.
 */
#include "ComposerTestSupport.h"
#include "CreditPass.h"

#include <gtest/gtest.h>
#include <random>

using namespace quill;
using namespace quill::test;

namespace {

int32_t creditWidthAt(int32_t size, bool bold)
{
    // A new surface for each measurement keeps font settings from one call out of the next.
    Surface probe;
    probe.setFontName(QStringLiteral("Tahoma"));
    probe.setFontBold(bold);
    probe.setFontSize(size);
    return probe.textWidth(creditText());
}

// The size the search must find: the first from 12 down narrower than
// coverWidth - 5, or 1.
int32_t expectedSize(int32_t coverWidth, bool bold)
{
    // The comparison is strict: a cover 5 wider than the text at size 12 compares equal and
    // refuses it, one 6 wider accepts it. Size 1 is returned without being measured, so the text
    // may still be too wide there.
    for (int32_t size = 12; size > 1; --size)
        if (creditWidthAt(size, bold) < coverWidth - 5)
            return size;
    return 1;
}

} // namespace

TEST(CreditLine, Text)
{
    EXPECT_EQ(creditText(), QString::fromUtf8("Создано в Quillbox"));
}

TEST(CreditLine, SizeSearchCountsDownFromTwelve)
{
    const int32_t w12 = creditWidthAt(12, true);
    // The cases below are derived from this width, so the test stops here if the text hardly
    // measures anything.
    ASSERT_GT(w12, 20);
    struct Case {
        const char* name;
        int32_t coverWidth, size;
    };
    const Case cases[] = {
        {"default 800: below 795", 800, 12},
        {"5 wider than the text: 12 is refused", w12 + 5, 11},
        {"6 wider than the text", w12 + 6, 12},
        {"300 wide", 300, expectedSize(300, true)},
        {"narrow", w12 / 2, expectedSize(w12 / 2, true)},
        {"too narrow for any size: stops at 1", 3, 1},
        {"negative width", -40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface;
        // The weight is set before the search because the expected widths are those of bold text.
        surface.setFontBold(true);
        const CreditFit fit = fitCreditSize(surface, c.coverWidth);
        EXPECT_EQ(fit.size, c.size);
        EXPECT_EQ(surface.fontSize(), c.size);
        EXPECT_EQ(fit.width, creditWidthAt(c.size, true));
    }
    // "narrow" really searches below 12.
    EXPECT_LT(expectedSize(w12 / 2, true), 12);
}

namespace {

// The cover as the credit must leave it: four white copies one pixel off
// diagonally, then the black one whose cell ends at the cover's edges.
Pixels creditByHand(const Pixels& before, int32_t coverWidth, int32_t coverHeight, bool bold)
{
    auto surface = surfaceOf(before);
    surface->setFontName(QStringLiteral("Tahoma"));
    surface->setFontBold(bold);
    // Name, weight and size must all be set before the text is measured, since its width and
    // height place every copy.
    surface->setFontSize(expectedSize(coverWidth, bold));
    surface->setBrushClear(true);
    const QString text = creditText();
    const int32_t w = surface->textWidth(text), h = surface->textHeight(text);
    surface->setFontColor(makeColorRef(255, 255, 255));
    // For a text 100 x 20 on an 800 x 600 cover the white copies start at x 699 or 701 and y 579
    // or 581, the black one at 700, 580. Black comes last so that it lies over the white.
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
        surface->textOut(coverWidth - w + dx, coverHeight - h + dy, text);
    surface->setFontColor(0);
    surface->textOut(coverWidth - w, coverHeight - h, text);
    Pixels result(coverWidth, coverHeight);
    for (int32_t y = 0; y < coverHeight; ++y)
        std::memcpy(result.at(0, y), surface->rowAddress(y), size_t(coverWidth) * 3);
    return result;
}

} // namespace

TEST(drawCredit, DrawsTheEdgedCreditInTheLowerRightCorner)
{
    struct Case {
        const char* name;
        const char *width, *height;
        bool reflectionPassFirst; // the caption leaves the cover's font bold
        int32_t dragLeft;
    };
    const Case cases[] = {
        {"after a recomposition", "800", "600", true, 0},
        {"the picture dragged elsewhere", "800", "600", true, -300},
        {"narrow cover", "140", "90", true, 0},
        {"too narrow for any size", "4", "50", true, 0},
        {"a cover surface not yet bold", "800", "600", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.set(Field::CoverWidth, QString::fromLatin1(c.width));
        rig.set(Field::CoverHeight, QString::fromLatin1(c.height));
        rig.set(Field::BottomBlue, QStringLiteral("255"));
        rig.openPicture(patternedPicture(60, 40, makeColorRef(255, 0, 255)));
        rig.placePicture();
        // The drag comes before the passes, so the picture is already at its new place when it is
        // painted.
        rig.composer.movePicture(c.dragLeft, 0);
        rig.composer.paintBackground();
        if (c.reflectionPassFirst)
            rig.composer.paintPictureWithReflection();
        // Taken after the passes and before the credit, so the credit is the only difference
        // between the two images.
        const Pixels before = pixelsOf(rig.composer.cover);
        rig.composer.drawCredit();
        const int32_t w = rig.composer.settings.coverWidth, h = rig.composer.settings.coverHeight;
        EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover),
                               creditByHand(before, w, h, c.reflectionPassFirst)));
        const Surface& cover = *rig.composer.cover.bitmap;
        // The font left on the cover shows the order of drawing: the colour is that of the last,
        // black copy, while the weight is the one found there.
        EXPECT_EQ(cover.fontColor(), 0u);
        EXPECT_EQ(cover.fontBold(), c.reflectionPassFirst);
        EXPECT_EQ(cover.fontSize(), expectedSize(w, c.reflectionPassFirst));
        EXPECT_TRUE(cover.brushClear());
        // The credit's place depends on the cover alone: it changes pixels
        // only in the corner band.
        int outside = 0;
        // Only rows above the lowest 40 are compared: rows 0 to 559 on a cover 600 high, rows 0 to
        // 9 on one 50 high.
        for (int32_t y = 0; y < h - 40; ++y)
            for (int32_t x = 0; x < w; ++x)
                outside += pixelAt(rig.composer.cover, x, y) != before.color(x, y);
        EXPECT_EQ(outside, 0);
    }
}

// The built-in glyphs against Qt's own text drawing: every size in both
// weights, over noise, whole and clipped by the cover's top and left edges.
TEST(drawCredit, GivesQtsTextAtEverySizeOverAnyBackground)
{
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 noise(17);
    for (bool bold : {false, true}) {
        for (int32_t size = CreditSmallestSize; size <= CreditLargestSize; ++size) {
            // A cover 6 wider than this text is the narrowest that accepts the size, as textWidth
            // < textWidth + 6 - 5. At half the width the search goes on to smaller sizes or ends
            // at 1, where the text may run off the left edge.
            const int32_t textWidth = creditWidthAt(size, bold);
            // The cover just wide enough for this size, then too narrow for the whole text.
            for (int32_t coverWidth : {textWidth + 6, textWidth / 2})
                for (int32_t coverHeight : {40, 3}) {
                    SCOPED_TRACE(testing::Message()
                                 << (bold ? "bold " : "regular ") << size << " points on "
                                 << coverWidth << " x " << coverHeight);
                    Rig rig;
                    rig.set(Field::CoverWidth, QString::number(coverWidth));
                    rig.set(Field::CoverHeight, QString::number(coverHeight));
                    rig.openPicture(patternedPicture(4, 4, makeColorRef(255, 0, 255)));
                    rig.placePicture();
                    Surface& cover = *rig.composer.cover.bitmap;
                    // No picture pass runs in this test, so the weight is set on the cover
                    // directly.
                    cover.setFontBold(bold);
                    for (int32_t y = 0; y < coverHeight; ++y) {
                        uint8_t* row = cover.rowAddress(y);
                        // Fills exactly three bytes per pixel, overwriting whatever the row held,
                        // so the text is drawn over differing values in all channels.
                        for (int32_t i = 0; i < coverWidth * 3; ++i)
                            row[i] = uint8_t(noise());
                    }
                    // The copy must be taken after the noise is written, because the expected
                    // image is drawn over these same pixels.
                    const Pixels before = pixelsOf(rig.composer.cover);
                    rig.composer.drawCredit();
                    EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover),
                                           creditByHand(before, coverWidth, coverHeight, bold)));
                }
        }
    }
}
