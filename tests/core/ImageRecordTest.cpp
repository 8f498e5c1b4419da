#include "ImageRecord.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(ImageRecord, InImgBounds)
{
    tImg img;
    img.Width = 10;
    img.Height = 5;
    EXPECT_TRUE(InImg(img, 0, 0));
    EXPECT_TRUE(InImg(img, 9, 4));
    EXPECT_FALSE(InImg(img, 10, 0));
    EXPECT_FALSE(InImg(img, 0, 5));
    EXPECT_FALSE(InImg(img, -1, 0));
    EXPECT_FALSE(InImg(img, 0, -1));

    tImg empty;
    empty.Width = 0;
    empty.Height = 7;
    EXPECT_FALSE(InImg(empty, 0, 0));
}

TEST(ImageRecord, InImgTrustsTheRecordNotTheBitmap)
{
    tImg img;
    CreateImg(img.Bitmap, 20, 1);
    img.Width = 10;
    img.Height = 1;
    EXPECT_FALSE(InImg(img, 15, 0));
}

TEST(ImageRecord, CreateImgGivesAWhiteBitmapAndLeavesTheRecord)
{
    tImg img;
    img.Width = 3;
    img.Height = 4;
    CreateImg(img.Bitmap, 800, 600);
    ASSERT_TRUE(img.Bitmap);
    EXPECT_EQ(img.Bitmap->width(), 800);
    EXPECT_EQ(img.Bitmap->height(), 600);
    EXPECT_EQ(img.Bitmap->image().format(), QImage::Format_BGR888);
    EXPECT_EQ(img.Bitmap->rowAddress(599)[2399], 255);
    EXPECT_TRUE(img.Rows.empty());
    EXPECT_EQ(img.Width, 3);
    EXPECT_EQ(img.Height, 4);
}

TEST(ImageRecord, BindRowsAddressesEveryRowTopFirst)
{
    tImg img;
    CreateImg(img.Bitmap, 800, 600);
    BindRows(img.Rows, *img.Bitmap);
    ASSERT_EQ(img.Rows.size(), 600u);
    img.Rows[0][0] = 0;
    img.Rows[0][1] = 0;
    img.Rows[0][2] = 255;
    EXPECT_EQ(img.Bitmap->image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.Rows[599], img.Bitmap->rowAddress(599));

    CreateImg(img.Bitmap, 5, 0);
    BindRows(img.Rows, *img.Bitmap);
    EXPECT_TRUE(img.Rows.empty());
}
