#include "ComposerTestSupport.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quilltest;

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
