#include "ComposerTestSupport.h"

#include <QPoint>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// A record over a new bitmap of the given size, every pixel in one colour.
void makeRecord(ImageRecord& img, int32_t width, int32_t height, ColorRef color)
{
    createBitmap(img.bitmap, width, height);
    bindRows(img.rows, *img.bitmap);
    img.width = width;
    img.height = height;
    img.bitmap->setPenColor(color);
    for (int32_t y = 0; y < height; ++y)
        img.bitmap->line(0, y, width);
}

} // namespace

TEST(drawPicture, SkipsTheKeyAndClipsToTheCover)
{
    const ColorRef key = makeColorRef(255, 0, 255);
    ImageRecord source;
    makeRecord(source, 2, 2, makeColorRef(10, 20, 30));
    source.bitmap->setPenColor(key);
    source.bitmap->line(0, 0, 1); // (0,0) is the key

    Rig rig;
    rig.composer.settings.transparentColor = ColorValue::of(255, 0, 255);
    makeRecord(rig.composer.cover, 3, 3, 0);
    rig.composer.drawPicture(source, 2, 2);
    EXPECT_EQ(pixelAt(rig.composer.cover, 2, 2), 0u); // key pixel skipped
    rig.composer.drawPicture(source, -1, 0);
    EXPECT_EQ(pixelAt(rig.composer.cover, 0, 0), makeColorRef(10, 20, 30));
    EXPECT_EQ(pixelAt(rig.composer.cover, 0, 1), makeColorRef(10, 20, 30));
    EXPECT_EQ(pixelAt(rig.composer.cover, 1, 0), 0u);
    rig.composer.drawPicture(source, INT32_MAX, INT32_MIN); // wholly outside: nothing
    EXPECT_EQ(pixelAt(rig.composer.cover, 1, 0), 0u);

    // A cover 0 pixels wide keeps its rows and takes nothing.
    makeRecord(rig.composer.cover, 0, 5, 0);
    rig.composer.drawPicture(source, -1, 0);
    EXPECT_EQ(rig.composer.cover.rows.size(), 5u);
}

// A picture whose alpha made some pixels transparent is opened before its
// transparent colour is chosen. Each composition must show the cover through
// those pixels as if the picture had been opened with that composition's
// colour: the caption's working copy and the reflection included.
TEST(drawPicture, PixelsMadeTransparentByAlphaFollowTheTransparentColor)
{
    const ColorRef atOpening = makeColorRef(255, 0, 255);
    Pixels picture = patternedPicture(60, 40, makeColorRef(1, 2, 3));
    std::vector<QPoint> transparent;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                transparent.emplace_back(x, y);

    for (const char* caption : {"", "Caption"}) {
        SCOPED_TRACE(caption);
        Rig marked;
        marked.set(Field::Caption, QString::fromLatin1(caption));
        marked.composer.openPicture([&](TransparentPixels& marks) {
            Pixels pixels = picture;
            marks = TransparentPixels(pixels.width, pixels.height);
            for (const QPoint p : transparent) {
                pixels.set(p.x(), p.y(), atOpening);
                marks.mark(p.x(), p.y());
            }
            return std::move(*surfaceOf(pixels));
        });
        marked.placePicture();

        for (const ColorRef chosen :
             {makeColorRef(0, 128, 255), makeColorRef(10, 20, 30), makeColorRef(255, 0, 255)}) {
            SCOPED_TRACE(chosen);
            marked.set(Field::TransparentRed, QString::number(redOf(chosen)));
            marked.set(Field::TransparentGreen, QString::number(greenOf(chosen)));
            marked.set(Field::TransparentBlue, QString::number(blueOf(chosen)));
            marked.recompose();

            Rig openedWithIt;
            openedWithIt.fields = marked.fields;
            Pixels pixels = picture;
            for (const QPoint p : transparent)
                pixels.set(p.x(), p.y(), chosen);
            openedWithIt.openPicture(pixels);
            openedWithIt.placePicture();
            openedWithIt.recompose();
            EXPECT_TRUE(
                samePixels(pixelsOf(marked.composer.cover), pixelsOf(openedWithIt.composer.cover)));
        }
    }
}
