#include "Arith.h"
#include "CaptionPass.h"
#include "ComposerTestSupport.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

TEST(CaptionColor, OppositeBrightnessInFourSteps)
{
    struct Case {
        int32_t background;
        uint8_t caption;
    };
    const Case cases[] = {{0, 192},  {63, 192}, {64, 128}, {127, 128}, {128, 64},
                          {191, 64}, {192, 0},  {255, 0},  {-8, 0},    {-100, 64},
                          {300, 0},  {-1, 0},   {-64, 0},  {-65, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        // Each channel on its own: red, green and blue are worked out alike.
        EXPECT_EQ(captionColor(Rgb{c.background, 0, 255}), makeColorRef(c.caption, 192, 0));
        EXPECT_EQ(captionColor(Rgb{255, c.background, 0}), makeColorRef(0, c.caption, 192));
        EXPECT_EQ(captionColor(Rgb{0, 255, c.background}), makeColorRef(192, 0, c.caption));
    }
}

TEST(drawCaption, UsesTheMiddleRowAndLeavesTheFontOnTheCover)
{
    struct Case {
        const char *top, *bottom, *height;
    };
    for (const Case& c :
         {Case{"0", "0", "600"}, Case{"0", "200", "600"}, Case{"250", "10", "601"}}) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " " << c.height);
        Rig rig;
        for (Field f : TopColorFields.channels())
            rig.set(f, QString::fromLatin1(c.top));
        for (Field f : BottomColorFields.channels())
            rig.set(f, QString::fromLatin1(c.bottom));
        rig.set(Field::CoverHeight, QString::fromLatin1(c.height));
        rig.set(Field::Caption, QStringLiteral("Quillbox"));
        rig.openPicture(patternedPicture(300, 200, makeColorRef(255, 0, 255)));
        rig.placePicture();
        rig.recompose();
        const Surface& cover = *rig.composer.cover.bitmap;
        const Rgb middle = rig.composer.gradient().colorAt(truncDiv(rig.composer.cover.height, 2));
        EXPECT_EQ(cover.fontColor(), captionColor(middle));
        EXPECT_TRUE(cover.fontBold());
        EXPECT_EQ(cover.fontSize(), 48);
        EXPECT_EQ(cover.fontName(), QStringLiteral("Tahoma"));
        EXPECT_TRUE(cover.brushClear());
    }
    Rig defaults;
    defaults.openPicture(patternedPicture(30, 20, 0));
    defaults.placePicture();
    defaults.recompose();
    EXPECT_EQ(defaults.composer.cover.bitmap->fontColor(), makeColorRef(192, 192, 192));
    // An empty caption still leaves the caption's font on the cover.
    EXPECT_TRUE(defaults.composer.cover.bitmap->fontBold());
}

namespace {

// The composition with a caption, built from the text-free passes by hand:
// the caption drawn on the cover after the shadow at the formula's place,
// and on a copy of the picture, which the picture pass and the reflection
// then use as the picture.
Pixels captionedByHand(const QString& caption, const Pixels& picture, int32_t left, int32_t top)
{
    Rig rig;
    rig.openPicture(picture);
    rig.placePicture();
    rig.composer.placePictureAt(left, top);
    ImageRecord& pic = rig.composer.picture;
    rig.composer.paintBackground();
    rig.composer.paintShadow();

    const Rgb middle = rig.composer.gradient().colorAt(rig.composer.cover.height / 2);
    const ColorRef color = captionColor(middle);
    Surface& cover = *rig.composer.cover.bitmap;
    setCaptionFont(cover, color);
    const int32_t tw = cover.textWidth(caption), th = cover.textHeight(caption);
    const int32_t x = (pic.width - tw) / 2; // C++ division truncates toward zero
    cover.textOut(x + pic.left, pic.top + pic.height - th, caption);

    pic.bitmap = surfaceOf(picture);
    setCaptionFont(*pic.bitmap, color);
    pic.bitmap->textOut(x, pic.height - th, caption);
    bindRows(pic.rows, *pic.bitmap);
    rig.composer.paintPictureWithReflection(); // with an empty caption: the copy and the reflection
    return pixelsOf(rig.composer.cover);
}

} // namespace

TEST(drawCaption, DrawsOnAWorkingCopyAndOnTheCoverAtTheCaptionPlace)
{
    struct Case {
        const char* name;
        int32_t width, height;
        QString caption;
        int32_t left, top; // the picture's place after dragging
    };
    const Case cases[] = {
        {"centred", 400, 300, QStringLiteral("Quillbox"), 200, 150},
        // Wider than the picture: beyond its sides the cover's copy shows.
        {"wider than the picture", 150, 120, QStringLiteral("Quillbox Обложка"), 320, 200},
        {"dragged off the left edge", 400, 300, QStringLiteral("Ёж"), -250, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels picture = patternedPicture(c.width, c.height, makeColorRef(255, 0, 255));
        Rig rig;
        rig.set(Field::Caption, c.caption);
        rig.openPicture(picture);
        rig.placePicture();
        rig.composer.placePictureAt(c.left, c.top);
        const ImageRecord& pic = rig.composer.picture;
        rig.recompose();
        const Pixels expected = captionedByHand(c.caption, picture, c.left, c.top);
        EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), expected));
        // The opened picture is as it was decoded.
        EXPECT_TRUE(samePixels(pixelsOf(pic), picture));
    }
}

TEST(drawCaption, ReachesBeyondANarrowPicture)
{
    const Pixels picture = patternedPicture(100, 100, makeColorRef(255, 0, 255));
    Rig plain, captioned;
    captioned.set(Field::Caption, QStringLiteral("Quillbox Quillbox"));
    for (Rig* rig : {&plain, &captioned}) {
        rig->openPicture(picture);
        rig->placePicture();
        rig->recompose();
    }
    // Left of the picture, on the caption's rows: the cover's copy shows.
    int changed = 0;
    const ImageRecord& pic = captioned.composer.picture;
    for (int32_t y = pic.top; y < pic.bottom - 1; ++y)
        for (int32_t x = 0; x < pic.left; ++x)
            changed +=
                pixelAt(captioned.composer.cover, x, y) != pixelAt(plain.composer.cover, x, y);
    EXPECT_GT(changed, 0);
}

TEST(drawCaption, ACorrectedCaptionLeavesNoTraceOfTheOldOne)
{
    const Pixels picture = patternedPicture(400, 300, makeColorRef(255, 0, 255));
    Rig edited;
    edited.set(Field::Caption, QStringLiteral("Old caption"));
    edited.openPicture(picture);
    edited.placePicture();
    edited.recompose();
    const Pixels first = pixelsOf(edited.composer.cover);
    // Recomposing draws the smoothed text once again, not over itself.
    edited.recompose();
    EXPECT_TRUE(samePixels(pixelsOf(edited.composer.cover), first));

    // A new caption and a new background colour, as after going back to page 0.
    edited.set(Field::Caption, QStringLiteral("New"));
    edited.set(Field::TopRed, QStringLiteral("230"));
    edited.set(Field::BottomGreen, QStringLiteral("230"));
    edited.composer.readPicture();
    edited.composer.applySize();
    edited.recompose();

    Rig fresh;
    fresh.fields = edited.fields;
    fresh.openPicture(picture);
    fresh.placePicture();
    fresh.recompose();
    EXPECT_TRUE(samePixels(pixelsOf(edited.composer.cover), pixelsOf(fresh.composer.cover)));

    // Back to no caption at all: the picture shows exactly as decoded.
    edited.set(Field::Caption, QString());
    edited.composer.readPicture();
    edited.recompose();
    Rig none;
    none.fields = edited.fields;
    none.openPicture(picture);
    none.placePicture();
    none.recompose();
    EXPECT_TRUE(samePixels(pixelsOf(edited.composer.cover), pixelsOf(none.composer.cover)));
}
