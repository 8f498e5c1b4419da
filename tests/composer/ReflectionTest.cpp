/*
 * Checks the reflection from the arithmetic of one channel up to whole covers. A step weighs a
 * source channel against the background and divides by the reflection length;
 * buildReflectionBlend() tabulates this for all 256 source values, and its tables must equal the
 * direct formula even when 32-bit products wrap. The cover tests run the passes in order,
 * background first and then the picture with its reflection, because the reflection blends over
 * what is already drawn. A length of zero must fail only if some pixel would really be blended.
 */
#include "Arith.h"
#include "ComposerTestSupport.h"
#include "CoverModel.h"
#include "Failure.h"
#include "ReflectionPass.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

Pixels uniformPicture(int32_t w, int32_t h, ColorRef c)
{
    Pixels p(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.set(x, y, c);
    return p;
}

} // namespace

// M = 200, S = 100: step i = 100 + k blends (src * (200 - i) + g * i) div 200.
TEST(ReflectionBlend, TheWorkedTable)
{
    struct Row {
        int32_t k;
        uint8_t withBlack, withGrey60;
    };
    // For k = 1 the step is 101: over black, 200 * 99 / 200 = 99; over grey 60, (19800 + 6060) /
    // 200 = 129.3, cut to 129.
    const Row rows[] = {{0, 100, 130}, {1, 99, 129}, {50, 50, 95}, {99, 1, 60}, {100, 0, 60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.k);
        const int32_t i = 100 + r.k;
        EXPECT_EQ(reflectionChannel(200, 0, i, 200), r.withBlack);
        EXPECT_EQ(reflectionChannel(200, 60, i, 200), r.withGrey60);
        uint8_t black[256], grey[256];
        buildReflectionBlend(black, 0, i, 200);
        buildReflectionBlend(grey, 60, i, 200);
        // The table is indexed by the source channel, so entry 200 must equal the direct result
        // for a source of 200.
        EXPECT_EQ(black[200], r.withBlack);
        EXPECT_EQ(grey[200], r.withGrey60);
    }
}

TEST(ReflectionBlend, TablesMatchTheChannelFormulaEvenWhenItWraps)
{
    struct Case {
        int32_t background, step, length;
    };
    const Case cases[] = {
        {60, 100, 200},     {-8, -40, 60},      {255, 5, -7}, {300, -2000000000, 2000000000},
        {INT32_MIN, 3, -1}, {-1, INT32_MAX, 1}, {17, -90, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.background << " " << c.step << " " << c.length);
        uint8_t table[256];
        buildReflectionBlend(table, c.background, c.step, c.length);
        for (int s = 0; s < 256; ++s) {
            // The products are taken in unsigned arithmetic, where wrapping is defined; in int32_t
            // the same overflow would be undefined. The 64-bit subtraction keeps length minus step
            // from overflowing before it is cut to 32 bits.
            const int32_t n = int32_t(uint32_t(s) * uint32_t(c.length - int64_t(c.step)) +
                                      uint32_t(c.background) * uint32_t(c.step));
            // Dividing the lowest int32_t by -1 overflows, so that length is handled by a 64-bit
            // negation.
            const int64_t q = c.length == -1 ? -int64_t(n) : n / c.length;
            // Only the low byte of the quotient counts, without clamping. With background 255,
            // step 5, length -7 and s = 0, 1275 / -7 gives -182, which is stored as 74.
            ASSERT_EQ(table[s], uint8_t(q)) << s;
            ASSERT_EQ(reflectionChannel(s, c.background, c.step, c.length), uint8_t(q)) << s;
        }
    }
}

// A uniform 400 x 300 picture of 200, 200, 200 on the black default cover:
// 101 rows from 449 to 549, columns 200 to 599.
TEST(drawReflection, TheWorkedRowsOnTheCover)
{
    Rig rig;
    rig.openPicture(uniformPicture(400, 300, makeColorRef(200, 200, 200)));
    rig.placePicture();
    rig.composer.paintBackground();
    rig.composer.paintPictureWithReflection();
    const ImageRecord& cover = rig.composer.cover;
    struct Row {
        int32_t y;
        uint8_t v;
    };
    // The picture is centred and covers rows 150 to 449. Its last row is overwritten by step k =
    // 0, so row 449 holds 100 and not 200, while row 448 is still pure picture. Row 549 is k =
    // 100, where the source has no weight left.
    for (const Row& r : {Row{448, 200}, Row{449, 100}, Row{450, 99}, Row{499, 50}, Row{548, 1},
                         Row{549, 0}, Row{550, 0}}) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(pixelAt(cover, 199, r.y), 0u);
        EXPECT_EQ(pixelAt(cover, 200, r.y), makeColorRef(r.v, r.v, r.v));
        EXPECT_EQ(pixelAt(cover, 599, r.y), makeColorRef(r.v, r.v, r.v));
        EXPECT_EQ(pixelAt(cover, 600, r.y), 0u);
    }
}

TEST(drawReflection, AShortPictureIsReflectedOnlyForItsOwnRows)
{
    Rig rig;
    rig.openPicture(uniformPicture(100, 60, makeColorRef(200, 200, 200)));
    rig.placePicture();
    rig.composer.paintBackground();
    rig.composer.paintPictureWithReflection();
    // The bottom edge is one past the last picture row, and k = 0 falls on that last row, so step
    // k lands on row bottom + k - 1. A picture of 60 rows supplies k = 0 to 59; the row for k = 60
    // keeps the background.
    const int32_t bottom = rig.composer.picture.bottom;
    // k = 59 is the last step with a source row: (200 * 41) div 200 = 41.
    EXPECT_EQ(pixelAt(rig.composer.cover, 400, bottom + 58), makeColorRef(41, 41, 41));
    EXPECT_EQ(pixelAt(rig.composer.cover, 400, bottom + 59), 0u);
}

TEST(drawReflection, ReflectionLengthZeroFailsAtTheFirstPixelThatWouldBlend)
{
    struct Case {
        const char* name;
        const char* start;
        int32_t top;             // where the picture is dragged
        bool transparentPicture; // every pixel keyed out
        bool transparentLastRow; // only the last row keyed out
        bool fails;
    };
    // Steps run from the start shading up to the length, both included, so with length 0 a start
    // of -5 gives six steps and a start of 0 gives one. That single step reads the last picture
    // row, which is why keying out this row alone avoids the division in the final case.
    const Case cases[] = {
        {"S 0", "0", 150, false, false, true},
        {"S below 0", "-5", 150, false, false, true},
        {"every pixel transparent", "-5", 150, true, false, false},
        {"source rows below the cover", "-5", 600, false, false, false},
        // Step 1 reads row 598 on the cover; its destination, row 600, is off
        // the cover, and the division fails all the same.
        {"destination off the cover", "-1", 300, false, true, true},
        {"only the last row, and S 0", "0", 300, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.set(Field::ReflectionLength, QStringLiteral("0"));
        rig.set(Field::StartShading, QString::fromLatin1(c.start));
        rig.set(Field::TopBlue, QStringLiteral("90"));
        rig.set(Field::BottomRed, QStringLiteral("120"));
        const ColorRef key = makeColorRef(255, 0, 255);
        Pixels picture =
            c.transparentPicture ? uniformPicture(400, 300, key) : patternedPicture(400, 300, key);
        if (c.transparentLastRow)
            for (int32_t x = 0; x < 400; ++x)
                picture.set(x, 299, key);
        rig.openPicture(picture);
        rig.placePicture();
        ImageRecord& pic = rig.composer.picture;
        // Only the top changes; the left edge keeps the value that placePicture() chose.
        rig.composer.placePictureAt(pic.left, c.top);
        rig.composer.paintBackground();
        rig.composer.paintShadow();
        // No failure is turned into an empty text, so one comparison covers both outcomes.
        EXPECT_EQ(failureOf([&] { rig.composer.paintPictureWithReflection(); }).value_or(QString()),
                  c.fails ? QStringLiteral("Division by zero") : QString());
        // Either way no reflection pixel is written: the cover holds the
        // background, the shadow and the picture.
        const ModelResult model =
            modelCover(modelSettingsFrom(rig.fields), picture, 800, 600, pic.left, pic.top);
        // The model must predict the division by itself, from the fields and the placement, so the
        // table's expectation is checked a second way.
        EXPECT_EQ(model.divisionByZero, c.fails);
        EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), model.cover));
    }
}

// The tables divide without dividing; they must agree with the plain 32-bit
// truncating division for every kind of step, length and background.
TEST(ReflectionBlend, TablesAgreeWithTheDivisionOverManySettings)
{
    // The fixed seed makes every run use the same settings, so a failure can be repeated. It must
    // not be zero, because this shift-and-xor generator would then return zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Lengths near the powers of two and small ones, where exact quotients are
    // dense, and any 32-bit value.
    auto pick = [&](int kind) -> int32_t {
        // A negative kind can leave a negative remainder, which falls to the default, so about
        // half of the picks are arbitrary 32-bit values.
        switch (kind % 4) {
        case 0:
            return int32_t(next() % 600) - 300;
        case 1:
            // The shift is at most 30, so the power plus an offset of -2 to 2 stays within
            // int32_t.
            return int32_t(int32_t(1) << (next() % 31)) + int32_t(next() % 5) - 2;
        case 2:
            return -int32_t(int32_t(1) << (next() % 31)) + int32_t(next() % 5) - 2;
        default:
            return int32_t(uint32_t(next()));
        }
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const int32_t length = pick(int(next()));
        // A length of zero has no quotient to compare.
        if (length == 0)
            continue;
        // Two trials in three use a background from -20 to 279, around the byte range; the rest
        // draw from the wide mix. Steps are divided in the same spirit, half of them from -100 to
        // 299.
        const int32_t background = trial % 3 == 0 ? pick(int(next())) : int32_t(next() % 300) - 20;
        const int32_t step = trial % 2 == 0 ? pick(int(next())) : int32_t(next() % 400) - 100;
        uint8_t table[256];
        buildReflectionBlend(table, background, step, length);
        for (int s = 0; s < 256; ++s) {
            const int32_t n = wrapAdd(wrapMul(s, wrapSub(length, step)), wrapMul(background, step));
            ASSERT_EQ(table[s], uint8_t(uint32_t(truncDiv(n, length))))
                << "s " << s << " background " << background << " step " << step << " length "
                << length;
        }
    }
}
