// Run-length coded pictures, including codes that try to write past the row,
// past the picture or past the data.
#include "BmpReader.h"
#include "BmpTestSupport.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// The expected picture is given top row first, as pictureText() shows it; its
// size is the file's size. The codes describe the bottom row first.
struct RleCase {
    const char* name;
    std::vector<uint8_t> codes;
    std::vector<std::string> expected;
};

// Writes each case as a file, decodes it and compares the text of the result. A case needs at
// least one expected row, because the width comes from the first one, and rows of equal length,
// because every decoded row has that width. A wrong size returns from the function at once, so
// later cases in the list are not run.
void expectPictures(uint16_t bitsPerPixel, const std::vector<RleCase>& cases)
{
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFile f;
        f.width = int32_t(c.expected.front().size());
        f.height = int32_t(c.expected.size());
        f.bitsPerPixel = bitsPerPixel;
        // In the bitmap format, compression 1 is RLE8 and 2 is RLE4, so the depth alone settles
        // which codes the reader expects.
        f.compression = bitsPerPixel == 8 ? 1 : 2;
        f.palette = testPalette();
        f.colorsUsed = uint32_t(f.palette.size());
        f.pixels =
            QByteArray(reinterpret_cast<const char*>(c.codes.data()), qsizetype(c.codes.size()));
        const Surface surface = decodeBmp(f.bytes());
        ASSERT_EQ(surface.width(), f.width);
        ASSERT_EQ(surface.height(), f.height);
        EXPECT_EQ(pictureText(surface), c.expected);
    }
}

} // namespace

TEST(BmpRle, Rle8Codes)
{
    // In the first case 4, 5 draws four pixels of index 5 and 0, 0 ends the bottom row. Then 0, 3
    // announces the three indices 1, 2, 3, followed by a zero byte that makes their count even,
    // and 1, 7 completes the upper row. In the delta case the position after one pixel is x = 1,
    // and 0, 2, 2, 1 moves it to x = 3 one row up, where only one of the two pixels fits.
    const std::vector<RleCase> cases = {
        {"runs, absolute run with padding, end of line and of bitmap",
         {4, 5, 0, 0, 0, 3, 1, 2, 3, 0, 1, 7, 0, 0, 0, 1},
         {"1237", "5555"}},
        {"absolute run of even length has no padding", {0, 4, 1, 2, 3, 4, 1, 9}, {"1234"}},
        {"delta skips pixels, which stay black",
         {1, 1, 0, 2, 2, 1, 2, 3, 0, 1},
         {"....", "...3", "1..."}},
        {"end of bitmap stops early", {1, 1, 0, 1, 1, 2}, {"..", "1."}},
        {"no end of bitmap", {2, 3}, {"33.."}},
        {"index past the palette is black", {1, 200, 1, 1}, {".1"}},
    };
    expectPictures(8, cases);
}

TEST(BmpRle, Rle4Codes)
{
    // A run byte holds two indices used in turn, so 5, 0x12 gives 1, 2, 1, 2, 1. Absolute runs
    // count nibbles but are padded by bytes: 5 nibbles take 3 bytes and one pad byte, while 3
    // nibbles take 2 bytes and none.
    const std::vector<RleCase> cases = {
        {"runs alternate the two nibbles", {5, 0x12}, {"12121"}},
        {"absolute run of 5 nibbles is padded to 4 bytes",
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 2, 0x66},
         {"66...", "12345"}},
        {"absolute run of 3 nibbles fills 2 bytes, no padding",
         {0, 3, 0x12, 0x30, 1, 0x70},
         {"1237."}},
        {"delta skips pixels, which stay black", {1, 0x10, 0, 2, 2, 1, 2, 0x33}, {"...3", "1..."}},
    };
    expectPictures(4, cases);
}

TEST(BmpRle, CodesReachingPastTheRowOrThePictureAreContained)
{
    // Absolute data must be consumed in full even when only part of it is drawn. With 0, 5 on a
    // row of 3 pixels, all five indices and the pad byte are skipped, or 4, 5 would be taken for a
    // run.
    const std::vector<RleCase> rle8 = {
        {"run past the row end is cut, not wrapped", {5, 1, 0, 0, 2, 2}, {"22.", "111"}},
        {"255-pixel run into a 1-pixel row", {255, 1, 0, 0, 1, 2}, {"2", "1"}},
        {"absolute run past the row end keeps the codes in step",
         {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 6},
         {"6..", "123"}},
        {"delta past the right edge drops the rest of the row",
         {0, 2, 5, 0, 1, 7, 0, 0, 1, 8},
         {"8..", "..."}},
        {"delta past the top row ends the picture", {1, 1, 0, 2, 0, 5, 1, 2}, {"..", "1."}},
        {"end of line past the top row ends the picture", {1, 1, 0, 0, 1, 2}, {"1"}},
        {"codes after the last row are ignored", {2, 1, 0, 0, 0, 0, 9, 9, 0, 3, 9, 9, 9}, {"11"}},
        {"data ends inside an absolute run", {0, 4, 1, 2}, {"12.."}},
        {"data ends inside a delta", {1, 1, 0, 2, 1}, {"1..."}},
        {"data ends after a count", {1, 1, 3}, {"1..."}},
        {"no data at all", {}, {"..", ".."}},
    };
    expectPictures(8, rle8);
    const std::vector<RleCase> rle4 = {
        {"run past the row end is cut, not wrapped", {7, 0x12, 0, 0, 2, 0x34}, {"34.", "121"}},
        {"absolute run past the row end keeps the codes in step",
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 1, 0x60},
         {"6.", "12"}},
        {"data ends inside an absolute run", {0, 4, 0x12}, {"12.."}},
    };
    expectPictures(4, rle4);
}
