#include "AreaScaling.h"

#include <gtest/gtest.h>
#include <vector>

using namespace quill;

namespace {

constexpr ColorRef Key = makeColorRef(255, 0, 255);

// A picture one row high from grey levels, or from colours.
Surface rowOf(const std::vector<ColorRef>& colors)
{
    Surface row(int32_t(colors.size()), 1);
    for (size_t x = 0; x < colors.size(); ++x) {
        uint8_t* pixel = row.rowAddress(0) + 3 * x;
        pixel[0] = blueOf(colors[x]);
        pixel[1] = greenOf(colors[x]);
        pixel[2] = redOf(colors[x]);
    }
    return row;
}

ColorRef grey(int level)
{
    return makeColorRef(uint8_t(level), uint8_t(level), uint8_t(level));
}

ColorRef colorAt(const Surface& picture, int32_t x, int32_t y)
{
    const uint8_t* pixel = picture.rowAddress(y) + 3 * x;
    return makeColorRef(pixel[2], pixel[1], pixel[0]);
}

std::vector<ColorRef> rowColors(const Surface& picture)
{
    std::vector<ColorRef> colors;
    for (int32_t x = 0; x < picture.width(); ++x)
        colors.push_back(colorAt(picture, x, 0));
    return colors;
}

} // namespace

TEST(AreaScaling, FittedSizeKeepsProportionsAndNeverGrows)
{
    const struct {
        QSize picture, box, fitted;
    } cases[] = {
        {{1920, 1080}, {800, 600}, {800, 450}}, // wider: the width fills the box
        {{1000, 2000}, {800, 600}, {300, 600}}, // taller: the height fills it
        {{800, 600}, {800, 600}, {800, 600}},   // already fits exactly
        {{640, 480}, {800, 600}, {640, 480}},   // smaller: never scaled up
        {{900, 500}, {800, 600}, {800, 444}},   // 444.4 rounds down
        {{900, 501}, {800, 600}, {800, 445}},   // 445.3
        {{10000, 1}, {100, 100}, {100, 1}},     // a side never goes below 1
        {{1, 10000}, {100, 100}, {1, 100}},
        {{801, 600}, {800, 600}, {800, 599}}, // 599.25
        {{4, 3}, {2, 2}, {2, 2}},             // 1.5 rounds up
        {{3, 4}, {2, 2}, {2, 2}},
        {{1000, 757}, {800, 700}, {800, 606}}, // 605.6
        {{757, 1000}, {700, 800}, {606, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(sizeFittedInside(c.picture, c.box), c.fitted);
    }
}

TEST(AreaScaling, EachNewPixelIsTheCoverageWeightedMean)
{
    // Three pixels into two: the middle one is shared half and half.
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({grey(0), grey(90), grey(180)}), {2, 1}, Key)),
              (std::vector<ColorRef>{grey(30), grey(150)}));
    // One-pixel stripes grey out evenly; .5 rounds away from zero.
    EXPECT_EQ(
        rowColors(scaledDownToFit(
            rowOf({grey(0), grey(255), grey(0), grey(255), grey(0), grey(255)}), {3, 1}, Key)),
        (std::vector<ColorRef>{grey(128), grey(128), grey(128)}));
    // Channels are averaged apart.
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({makeColorRef(200, 0, 10), makeColorRef(0, 100, 30)}),
                                        {1, 1}, Key)),
              (std::vector<ColorRef>{makeColorRef(100, 50, 20)}));

    // Rows and columns alike: a 4 × 4 checkerboard of 2 × 2 blocks into 2 × 2
    // keeps its blocks; into 1 × 1 it is their mean.
    Surface board(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            uint8_t* pixel = board.rowAddress(y) + 3 * x;
            pixel[0] = pixel[1] = pixel[2] = ((x / 2 + y / 2) % 2) ? 200 : 40;
        }
    const Surface half = scaledDownToFit(board, {2, 2}, Key);
    EXPECT_EQ(colorAt(half, 0, 0), grey(40));
    EXPECT_EQ(colorAt(half, 1, 0), grey(200));
    EXPECT_EQ(colorAt(half, 0, 1), grey(200));
    EXPECT_EQ(colorAt(scaledDownToFit(board, {1, 1}, Key), 0, 0), grey(120));
}

// Keyed pixels are holes, not magenta: they never tint their neighbours, and
// a new pixel is a hole when holes cover at least half of it.
TEST(AreaScaling, TransparentPixelsFollowTheAlphaRule)
{
    const ColorRef red = makeColorRef(200, 10, 10), blue = makeColorRef(10, 10, 200);
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({red, Key, Key, blue}), {2, 1}, Key)),
              (std::vector<ColorRef>{red, blue}));
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({Key, Key, red}), {1, 1}, Key)),
              (std::vector<ColorRef>{Key}));
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({Key, red, red}), {1, 1}, Key)),
              (std::vector<ColorRef>{red}));
    // The key is whatever the transparent colour is.
    EXPECT_EQ(rowColors(scaledDownToFit(rowOf({red, blue, blue, blue}), {1, 1}, blue)),
              (std::vector<ColorRef>{blue}));
}

TEST(AreaScaling, APictureThatFitsComesBackUnchanged)
{
    const Surface picture = rowOf({grey(1), Key, grey(3)});
    const Surface same = scaledDownToFit(picture, {3, 1}, Key);
    EXPECT_EQ(same.image(), picture.image());
    EXPECT_EQ(scaledDownToFit(Surface(0, 5), {1, 1}, Key).height(), 5);
}
