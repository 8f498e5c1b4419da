/*
 * Checks the shadow first as arithmetic, then as painted pixels. An angle becomes a tangent, the
 * tangent times the line number c gives the reach by which line c widens on each side, and
 * shadowLineColor fades from the shadow colour at c = 0 towards the background over the shadow's
 * length. visibleShadowLines picks out the lines whose rows lie on the cover. The paintShadow
 * tests open and place a picture first, since the shadow is positioned from it.
 */
#include "ComposerTestSupport.h"
#include "ShadowPass.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

TEST(ShadowGeometry, TangentIsComputedInExtendedPrecisionAndStoredAsADouble)
{
    EXPECT_EQ(shadowTangent(30), 0.5773502691896258);
    EXPECT_EQ(shadowTangent(-30), -0.5773502691896258);
    EXPECT_EQ(shadowTangent(0), 0.0);
    EXPECT_FALSE(tangentOutOfRange(shadowTangent(89)));
    // A right angle in radians cannot be represented exactly, so its tangent comes out huge but
    // finite, with either sign; hence the check on the magnitude.
    for (int32_t angle : {90, -90, 270, 450}) {
        SCOPED_TRACE(angle);
        EXPECT_TRUE(tangentOutOfRange(shadowTangent(angle)));
        EXPECT_GT(std::abs(shadowTangent(angle)), 1e15);
    }
}

TEST(ShadowGeometry, TheDefaultShadowTable)
{
    struct Row {
        int32_t c, u;
        uint8_t channel;
    };
    const Row rows[] = {{0, 0, 127},  {1, 1, 124},  {2, 1, 121},
                        {10, 6, 101}, {25, 14, 63}, {49, 28, 2}};
    const double t = shadowTangent(30);
    const ColorValue shadow = ColorValue::of(127, 127, 127);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c);
        EXPECT_EQ(shadowReach(t, r.c, 800), r.u);
        EXPECT_EQ(shadowLineColor(shadow, Rgb{0, 0, 0}, r.c, 50),
                  makeColorRef(r.channel, r.channel, r.channel));
    }
}

TEST(ShadowGeometry, AnUnboundedTangentIsClampedToTheCoverWidth)
{
    const double up = shadowTangent(90), down = shadowTangent(-90);
    EXPECT_EQ(shadowReach(up, 0, 800), 0);
    EXPECT_EQ(shadowReach(up, 1, 800), 799);
    EXPECT_EQ(shadowReach(up, 2000000000, 800), 799);
    EXPECT_EQ(shadowReach(down, 1, 800), -799);
    EXPECT_EQ(shadowReach(up, 1, 0), 0);
    EXPECT_EQ(shadowReach(up, 1, -5), 0);
    // A bounded tangent keeps the low 32 bits of a reach past 32 bits.
    const double t = shadowTangent(60); // 1.732...
    // 1.732... * 2000000000 rounds to 3464101615, whose low 32 bits read as signed are 3464101615
    // - 4294967296 = -830865681.
    const int64_t rounded = int64_t(nearbyintl((long double)t * 2000000000));
    EXPECT_GT(rounded, INT32_MAX);
    EXPECT_EQ(shadowReach(t, 2000000000, 800), int32_t(uint32_t(uint64_t(rounded))));
}

TEST(ShadowGeometry, FadeWrapsIn32BitsWhileTheShadowWeightFits)
{
    // 3 * -1000000000 wraps to 1294967296: (5969 + 1294967296) div 50 is
    // 25899465, low byte 201; unwrapped it would be -59999880, low byte 120.
    EXPECT_EQ(shadowLineColor(ColorValue::of(127, 127, 127), Rgb{-1000000000, 0, 1000}, 3, 50),
              makeColorRef(201, 119, 179));
    // The last length in 32 bits: 8421503 * 300 wraps to -1768516396, and
    // div 8421504 gives -210 (low byte 46) where 64 bits give 299 (43).
    const int32_t last = MaxWrappingShadowLength;
    EXPECT_EQ(last, 8421504);
    // 255 is the largest value of a byte channel: 8421504 * 255 = 2147483520 still fits a signed
    // 32-bit integer, while one line more gives 2147483775, which does not.
    EXPECT_LE(int64_t(last) * 255, INT32_MAX);
    EXPECT_GT(int64_t(last + 1) * 255, INT32_MAX);
    EXPECT_EQ(shadowLineColor(ColorValue::of(0, 0, 0), Rgb{300, 0, 0}, last - 1, last),
              makeColorRef(46, 0, 0));
    EXPECT_EQ(shadowLineColor(ColorValue::of(255, 255, 255), Rgb{0, 0, 0}, 0, last),
              makeColorRef(255, 255, 255));
    EXPECT_EQ(shadowLineColor(ColorValue::of(255, 255, 255), Rgb{0, 0, 0}, 1, last),
              makeColorRef(254, 254, 254));
}

TEST(ShadowGeometry, FadeIsWorkedOutExactlyIn64BitsBeyond)
{
    // One line longer: (L - c) * 255 could pass 32 bits, so nothing wraps.
    const int32_t first = MaxWrappingShadowLength + 1;
    EXPECT_EQ(shadowLineColor(ColorValue::of(0, 0, 0), Rgb{300, 0, 0}, first - 1, first),
              makeColorRef(43, 0, 0));
    const int32_t length = 2000000000;
    EXPECT_EQ(shadowLineColor(ColorValue::of(255, 255, 255), Rgb{0, 0, 0}, 1000, length),
              makeColorRef(254, 254, 254));
    // The division truncates towards zero: -8 * (length - 1) / length lies just above -8 and
    // becomes -7, stored as the low byte 249.
    EXPECT_EQ(shadowLineColor(ColorValue::of(0, 0, 0), Rgb{255, 100, -8}, length - 1, length),
              makeColorRef(254, 99, uint8_t(-7)));
}

TEST(ShadowGeometry, OnlyLinesOnTheCoverRowsAreVisited)
{
    struct Case {
        int32_t bottom, length, coverHeight;
        LineRun first, second;
    };
    const int64_t two31 = int64_t(1) << 31;
    const Case cases[] = {
        {450, 50, 600, {0, 50}, {0, 0}},
        {450, 2000000000, 600, {0, 449}, {0, 0}},
        {700, 50, 600, {0, 0}, {0, 0}},
        {700, 1000, 600, {99, 699}, {0, 0}},
        {1, 10, 600, {0, 0}, {0, 0}},
        {450, 0, 600, {0, 0}, {0, 0}},
        {450, 50, 0, {0, 0}, {0, 0}},
        // Rows below -2^31 wrap round to the cover's rows 30..119.
        {INT32_MIN + 30, INT32_MAX, 120, {0, 0}, {two31 - 91, two31 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << " " << c.length << " " << c.coverHeight);
        const auto runs = visibleShadowLines(c.bottom, c.length, c.coverHeight);
        EXPECT_EQ(runs[0].first, c.first.first);
        EXPECT_EQ(runs[0].end, c.first.end);
        EXPECT_EQ(runs[1].first, c.second.first);
        EXPECT_EQ(runs[1].end, c.second.end);
    }
}

// The worked example: every default, a 400 x 300 picture centred on the
// 800 x 600 cover. Line 0 paints x = 199..599 of row 448, line 49 x = 171..627
// of row 399; the picture's last row and the rows above the shadow keep the
// black background.
TEST(paintShadow, PaintsTheWorkedExampleLines)
{
    Rig rig;
    rig.openPicture(patternedPicture(400, 300, makeColorRef(255, 0, 255)));
    rig.placePicture();
    rig.composer.paintBackground();
    // The picture itself is not painted here, so the shadow rows it would cover can be read back
    // from the cover.
    rig.composer.paintShadow();
    const ImageRecord& cover = rig.composer.cover;
    struct Line {
        int32_t row, first, last;
        uint8_t channel;
    };
    for (const Line& l : {Line{448, 199, 599, 127}, Line{447, 198, 600, 124},
                          Line{438, 193, 605, 101}, Line{399, 171, 627, 2}}) {
        SCOPED_TRACE(l.row);
        for (int32_t x = 0; x < 800; ++x) {
            const bool painted = x >= l.first && x <= l.last;
            ASSERT_EQ(pixelAt(cover, x, l.row),
                      painted ? makeColorRef(l.channel, l.channel, l.channel) : 0u)
                << x;
        }
    }
    for (int32_t row : {449, 398, 0, 599})
        for (int32_t x = 0; x < 800; ++x)
            ASSERT_EQ(pixelAt(cover, x, row), 0u) << x << ", " << row;
}

TEST(paintShadow, ColorFieldsKeepTheLowByteAndLeaveTheFourthByte)
{
    Rig rig;
    rig.openPicture(patternedPicture(40, 30, 0));
    rig.placePicture();
    // No field is set for this byte, so the 7 must survive the reading of the three channel
    // fields.
    rig.composer.settings.shadowColor.bytes[3] = 7;
    rig.set(Field::ShadowRed, QStringLiteral("256"));
    rig.set(Field::ShadowGreen, QStringLiteral("-1"));
    rig.set(Field::ShadowBlue, QStringLiteral("$1FF"));
    rig.set(Field::ShadowLength, QStringLiteral("0"));
    rig.set(Field::ShadowAngle, QStringLiteral("-45"));
    rig.composer.paintBackground();
    const Pixels before = pixelsOf(rig.composer.cover);
    rig.composer.paintShadow();
    const CoverSettings& s = rig.composer.settings;
    EXPECT_EQ(s.shadowColor.bytes, (std::array<uint8_t, 4>{0, 255, 255, 7}));
    EXPECT_EQ(s.shadowLength, 0);
    EXPECT_EQ(s.shadowAngle, -45);
    // A length of 0 paints nothing.
    EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), before));
}
