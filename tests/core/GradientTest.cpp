/*
 * Checks a vertical colour ramp with a lift that brightens its middle. set() stores the start
 * colour, a step per row for each channel and the length; colorAt() then takes start + step × row,
 * multiplies it by liftFactor() and rounds. The factor is 1 plus the distance to the nearer end
 * divided by length × 2.28. Results are capped at 255 but may fall below 0.
 */
#include "Gradient.h"

#include "Failure.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace quill;

TEST(Gradient, LiftConstantIsTheExtendedValueNearest228)
{
    // Ten bytes are the x87 extended value, least significant first; the rest of a long double is
    // padding, so it is not compared.
    const unsigned char expected[10] = {0x85, 0xEB, 0x51, 0xB8, 0x1E, 0x85, 0xEB, 0x91, 0x00, 0x40};
    long double value = LiftConstant;
    EXPECT_EQ(0, std::memcmp(&value, expected, sizeof expected));
}

TEST(Gradient, InitialStateIsBlackOfLengthOne)
{
    const Gradient g;
    EXPECT_EQ(g.start(), (Rgb{0, 0, 0}));
    EXPECT_EQ(g.length(), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(g.steps()[k], 0.0);
    EXPECT_EQ(g.colorAt(0), (Rgb{0, 0, 0}));
}

TEST(Gradient, BlackToBlueOver600Rows)
{
    Gradient g;
    g.set({0, 0, 0}, {0, 0, 255}, 600);
    EXPECT_EQ(g.steps()[2], 0.425);
    struct Row {
        int32_t row;
        double factor;
        int32_t blue;
    };
    // Row 150: 0.425 × 150 = 63.75, times 1.10965 gives 70.74, so 71. Rows outside the ramp
    // extrapolate: -20 gives -8, while 650 would give 266 and is capped.
    const Row rows[] = {{0, 1.0, 0},
                        {150, 1.1096491228, 71},
                        {299, 1.2185672514, 155},
                        {300, 1.2192982456, 155},
                        {301, 1.2185672514, 156},
                        {450, 1.1096491228, 212},
                        {599, 1.0007309941, 255},
                        {600, 1.0, 255},
                        {-20, 0.9853801169, -8},
                        {650, 0.9634502923, 255}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_NEAR(g.liftFactor(r.row), r.factor, 1e-10);
        EXPECT_EQ(g.colorAt(r.row), (Rgb{0, 0, r.blue}));
    }
}

TEST(Gradient, WindowBackdrop)
{
    Gradient g;
    g.set({0, 64, 0}, {75, 110, 128}, 480);
    EXPECT_EQ(g.colorAt(0), (Rgb{0, 64, 0}));
    // The lift multiplies the start colour too: green is (64 + 11.5) × 1.10965 = 83.8, so 84.
    EXPECT_EQ(g.colorAt(120), (Rgb{21, 84, 36}));
    EXPECT_EQ(g.colorAt(240), (Rgb{46, 106, 78}));
    EXPECT_EQ(g.colorAt(360), (Rgb{62, 109, 107}));
    EXPECT_EQ(g.colorAt(480), (Rgb{75, 110, 128}));
}

TEST(Gradient, LengthOneCountsRowZeroFromTheBottom)
{
    Gradient g;
    g.set({0, 0, 0}, {0, 0, 0}, 1);
    // 1 div 2 is 0, so row 0 already belongs to the lower half, at distance 1 from the end.
    EXPECT_NEAR(g.liftFactor(0), 1.0 + 1.0 / 2.28, 1e-12);
    EXPECT_EQ(g.liftFactor(1), 1.0);
}

TEST(Gradient, OddLengthPeaksAtLengthDivTwo)
{
    Gradient g;
    g.set({0, 0, 0}, {0, 0, 0}, 101);
    // Row 50 is 101 div 2 and counts 51 rows from the bottom; row 49 counts 49 from the top.
    EXPECT_NEAR(g.liftFactor(50), 1.0 + 51.0 / (101 * 2.28), 1e-12);
    EXPECT_NEAR(g.liftFactor(49), 1.21278, 1e-5);
    EXPECT_NEAR(g.liftFactor(51), 1.21713, 1e-5);
}

TEST(Gradient, WhiteStaysWhiteEverywhere)
{
    Gradient g;
    g.set({255, 255, 255}, {255, 255, 255}, 77);
    for (int32_t row = 0; row <= 77; ++row)
        ASSERT_EQ(g.colorAt(row), (Rgb{255, 255, 255})) << row;
}

// The factor is rounded to a double before it multiplies, and the product
// keeps a 64-bit significand: green lands just below 201.5.
TEST(Gradient, RoundingOfFactorAndProductGivesGreen201)
{
    Gradient g;
    g.set({158, 205, 123}, {59, 105, 156}, 100);
    // Green is 186 × (1 + 19 / 228), 201.5 in exact arithmetic, which would round to 202.
    EXPECT_EQ(g.colorAt(19), (Rgb{151, 201, 140}));
}

TEST(Gradient, LengthZeroFailsAfterStoringTheStart)
{
    Gradient g;
    g.set({1, 2, 3}, {4, 5, 6}, 10);
    const double before = g.steps()[0];

    try {
        // Red comes first and is 0 / 0, hence "invalid" although green would divide -8 by zero.
        // The start is already replaced by then; step and length are not.
        g.set({7, 8, 9}, {7, 0, 0}, 0);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Invalid floating point operation");
    }
    EXPECT_EQ(g.start(), (Rgb{7, 8, 9}));
    EXPECT_EQ(g.steps()[0], before);
    EXPECT_EQ(g.length(), 10);

    try {
        g.set({0, 0, 0}, {10, 0, 0}, 0);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Floating point division by zero");
    }
    EXPECT_EQ(g.length(), 10);
}

TEST(Gradient, ExtremeRowsAndChannelsDoNotTrap)
{
    Gradient g;
    g.set({INT32_MIN, INT32_MAX, 0}, {INT32_MAX, INT32_MIN, 0}, INT32_MAX);
    for (int32_t row : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
        const Rgb c = g.colorAt(row);
        // No lower bound is checked, since negative channels are not clamped.
        EXPECT_LE(c.red, 255);
        EXPECT_LE(c.green, 255);
    }
}
