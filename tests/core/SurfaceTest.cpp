/*
 * Draws on small surfaces and compares raw row bytes with the expected colours; scaled copies are
 * read through QImage instead. The tests build their own surfaces and share no state, so their
 * order does not matter. Much of the weight is on extremes: zero sides, storage counts past 2^63
 * and coordinates at the ends of int32_t.
 */
#include "Surface.h"

#include "Failure.h"

#include <gtest/gtest.h>
#include <limits>

using namespace quill;

namespace {

// Bytes lie in blue, green, red order, so they are passed on in reverse. Nothing is
// bounds-checked: x and y must be inside the surface.
ColorRef pixelAt(const Surface& s, int x, int y)
{
    const uint8_t* p = s.rowAddress(y) + 3 * x;
    return makeColorRef(p[2], p[1], p[0]);
}

} // namespace

TEST(Surface, CreateIsWhiteAndZeroSizeIsEmpty)
{
    Surface s(3, 2);
    EXPECT_EQ(pixelAt(s, 2, 1), makeColorRef(255, 255, 255));
    Surface flat(5, 0);
    EXPECT_EQ(flat.width(), 5);
    EXPECT_EQ(flat.height(), 0);
    EXPECT_TRUE(flat.image().isNull());
}

TEST(Surface, ZeroWidthKeepsItsRowsAndDrawsNothing)
{
    Surface narrow(0, 5);
    EXPECT_EQ(narrow.width(), 0);
    EXPECT_EQ(narrow.height(), 5);
    // Zero width does not drop the rows: the last one still has an address, though it holds no
    // pixel to read.
    EXPECT_NE(narrow.rowAddress(4), nullptr);
    narrow.setPenColor(makeColorRef(1, 2, 3));
    narrow.line(-10, 2, 10);
    narrow.textOut(0, 0, QStringLiteral("Quillbox"));

    narrow.resize(2, 5);
    EXPECT_EQ(narrow.height(), 5);
    EXPECT_EQ(pixelAt(narrow, 1, 4), makeColorRef(255, 255, 255));
    narrow.resize(0, 7);
    EXPECT_EQ(narrow.width(), 0);
    EXPECT_EQ(narrow.height(), 7);
}

TEST(Surface, TooLargeFailsBeforeAllocating)
{
    try {
        // Rows of 90000 bytes times 30000 make 2.7 GB. Only Failure is caught, so an allocation
        // error would not pass for the refusal.
        Surface s(30000, 30000);
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QString::fromUtf8("Bitmap of 30000 × 30000 pixels is too large"));
    }
}

TEST(Surface, StorageOfHugeSizesDoesNotOverflow)
{
    // Rows of 2^31 - 1 pixels take 6 GiB each: the storage of sizes that fit
    // in 32 bits can pass 2^63 bytes, and a wrapped count once looked small.
    const qint64 Largest = std::numeric_limits<qint64>::max();
    // A row takes 3 bytes a pixel rounded up to a multiple of 4, plus 8 for its table entry: 5 x 3
    // gives 3 * 16 + 3 * 8 = 72. The second case needs about 9.97e18 bytes, above 2^63, so the
    // count stops at the largest qint64.
    const struct {
        qint64 width, height, bytes;
    } cases[] = {
        {INT32_MAX, INT32_MAX, Largest},
        {1926587904, 1725261312, Largest},
        {INT32_MAX, 1, 6442450944 + 8},
        {1, INT32_MAX, qint64(4 + 8) * INT32_MAX},
        {Largest, 1, Largest},
        {Largest, 0, 0},
        // No pixels, but a row table of 2^63 - 1 entries.
        {0, Largest, Largest},
        {0, 1000, 8000},
        {5, 3, 48 + 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(bitmapStorageBytes(c.width, c.height), c.bytes);
    }
    EXPECT_THROW(checkBitmapSize(INT32_MAX, INT32_MAX), Failure);
    EXPECT_THROW(checkBitmapSize(0, INT32_MAX), Failure);
}

TEST(Surface, LineExcludesItsEndAndClips)
{
    struct Case {
        int32_t x0, x1;
        int first, last; // painted range, -1 when nothing
    };
    // The start is painted and the end is not, in both directions: 5 to 2 paints 5, 4 and 3. Going
    // from 20 to 9 stops at 10, just outside the surface.
    const Case cases[] = {
        {2, 5, 2, 4},
        {5, 2, 3, 5},
        {3, 3, -1, -1},
        {-5, 3, 0, 2},
        {8, 20, 8, 9},
        {-10, -1, -1, -1},
        {20, 9, -1, -1},
        {INT32_MIN, INT32_MAX, 0, 9},
        {INT32_MAX, INT32_MIN, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " -> " << c.x1);
        Surface s(10, 1);
        s.setPenColor(makeColorRef(1, 2, 3));
        s.line(c.x0, 0, c.x1);
        for (int x = 0; x < 10; ++x) {
            const bool painted = c.first >= 0 && x >= c.first && x <= c.last;
            EXPECT_EQ(pixelAt(s, x, 0), painted ? makeColorRef(1, 2, 3) : 0xFFFFFFu) << x;
        }
    }
    Surface s(4, 2);
    s.line(0, -1, 4);
    s.line(0, 2, 4);
    EXPECT_EQ(pixelAt(s, 0, 0), 0xFFFFFFu);
}

TEST(Surface, ResizeKeepsTheCommonArea)
{
    Surface s(4, 4);
    s.setPenColor(makeColorRef(9, 8, 7));
    s.line(0, 1, 4);
    // Pixel (1, 1) lies in the common area of both resizes, so it must survive shrinking and
    // growing.
    s.resize(2, 3);
    EXPECT_EQ(pixelAt(s, 1, 1), makeColorRef(9, 8, 7));
    s.resize(6, 5);
    EXPECT_EQ(pixelAt(s, 1, 1), makeColorRef(9, 8, 7));
    EXPECT_EQ(s.width(), 6);
    EXPECT_EQ(s.height(), 5);
    EXPECT_THROW(s.resize(-1, 3), Failure);
}

TEST(Surface, ScaledCopyFillsTheWholeViewByNearestSample)
{
    Surface src(4, 2);
    src.setPenColor(makeColorRef(200, 0, 0));
    src.line(2, 1, 4);
    QImage view(2, 1, QImage::Format_BGR888);
    // Positions are scaled and rounded down: view pixel (1, 0) takes source (2, 0), which is
    // white. Sampling at pixel centres would take (3, 1) and find red.
    scaledCopy(view, src);
    EXPECT_EQ(view.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(view.pixel(1, 0), qRgb(255, 255, 255));
    QImage big(8, 4, QImage::Format_BGR888);
    scaledCopy(big, src);
    EXPECT_EQ(big.pixel(7, 3), qRgb(200, 0, 0));
    EXPECT_EQ(big.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(4, 2), qRgb(200, 0, 0));
}

TEST(Surface, FontSizeRuleAndTextCell)
{
    Surface s(200, 100);
    s.setFontName("Tahoma");
    s.setFontSize(48);
    s.setFontBold(true);
    // Points become pixels at 96 to the inch: 48 * 96 / 72 = 64, and 11 gives 14.67, rounded to
    // 15.
    EXPECT_EQ(s.font().pixelSize(), 64);
    EXPECT_EQ(s.font().family(), "Tahoma");
    s.setFontSize(11);
    EXPECT_EQ(s.font().pixelSize(), 15);
    s.setFontSize(-12);
    EXPECT_EQ(s.textHeight("x"), 16);
    s.setFontSize(12);
    EXPECT_GT(s.textWidth("Quillbox"), 0);
    EXPECT_EQ(s.textWidth(""), 0);
}

TEST(Surface, TextOutDrawsInsideTheCellOnly)
{
    Surface s(120, 40);
    s.setFontSize(12);
    s.setBrushClear(true);
    s.setFontColor(0);
    s.textOut(10, 5, "Mm");
    const int w = s.textWidth("Mm"), h = s.textHeight("Mm");
    bool inked = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // One column beyond the measured width is tolerated on the right.
            const bool inside = x >= 10 && x < 10 + w + 1 && y >= 5 && y < 5 + h;
            if (pixelAt(s, x, y) != 0xFFFFFFu) {
                EXPECT_TRUE(inside) << x << "," << y;
                inked = true;
            }
        }
    EXPECT_TRUE(inked);
}

TEST(Surface, TextFarOutsideDrawsNothing)
{
    Surface s(50, 20);
    s.setFontSize(12);
    s.setFontColor(0);
    // Adding a text width or height to INT32_MAX would overflow. The positions share one surface,
    // so a stray pixel does not tell which of them drew it.
    for (auto [x, y] : {std::pair{INT32_MAX, 0},
                        {INT32_MIN, 0},
                        {0, INT32_MAX},
                        {0, INT32_MIN},
                        {-100000, 5},
                        {5, 100000}})
        s.textOut(x, y, "Mm");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(pixelAt(s, x, y), 0xFFFFFFu) << x << "," << y;
}
