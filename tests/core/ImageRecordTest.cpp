/*
 * Checks how an image record's size, bitmap and row pointers relate. They are separate state:
 * createBitmap() replaces only the bitmap, so bindRows() has to follow it before the rows are
 * used, and inImage() looks at the recorded width and height alone.
 */
#include "ImageRecord.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(ImageRecord, InImageBounds)
{
    ImageRecord img;
    img.width = 10;
    img.height = 5;
    EXPECT_TRUE(inImage(img, 0, 0));
    EXPECT_TRUE(inImage(img, 9, 4));
    EXPECT_FALSE(inImage(img, 10, 0));
    EXPECT_FALSE(inImage(img, 0, 5));
    EXPECT_FALSE(inImage(img, -1, 0));
    EXPECT_FALSE(inImage(img, 0, -1));

    ImageRecord empty;
    empty.width = 0;
    empty.height = 7;
    EXPECT_FALSE(inImage(empty, 0, 0));
}

TEST(ImageRecord, InImageTrustsTheRecordNotTheBitmap)
{
    ImageRecord img;
    createBitmap(img.bitmap, 20, 1);
    img.width = 10;
    img.height = 1;
    // Column 15 exists in the 20-pixel bitmap but lies beyond the recorded width of 10.
    EXPECT_FALSE(inImage(img, 15, 0));
}

TEST(ImageRecord, CreateBitmapGivesAWhiteBitmapAndLeavesTheRecord)
{
    ImageRecord img;
    img.width = 3;
    img.height = 4;
    createBitmap(img.bitmap, 800, 600);
    ASSERT_TRUE(img.bitmap);
    EXPECT_EQ(img.bitmap->width(), 800);
    EXPECT_EQ(img.bitmap->height(), 600);
    EXPECT_EQ(img.bitmap->image().format(), QImage::Format_BGR888);
    // Byte 2399 is the last of a row: 800 × 3 - 1.
    EXPECT_EQ(img.bitmap->rowAddress(599)[2399], 255);
    EXPECT_TRUE(img.rows.empty());
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 4);
}

TEST(ImageRecord, BindRowsAddressesEveryRowTopFirst)
{
    ImageRecord img;
    createBitmap(img.bitmap, 800, 600);
    bindRows(img.rows, *img.bitmap);
    ASSERT_EQ(img.rows.size(), 600u);
    img.rows[0][0] = 0;
    img.rows[0][1] = 0;
    // Bytes run blue, green, red, so index 2 is red.
    img.rows[0][2] = 255;
    EXPECT_EQ(img.bitmap->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.rows[599], img.bitmap->rowAddress(599));

    // Binding again must drop the 600 pointers into the replaced bitmap, even when there are no
    // new rows.
    createBitmap(img.bitmap, 5, 0);
    bindRows(img.rows, *img.bitmap);
    EXPECT_TRUE(img.rows.empty());
}
