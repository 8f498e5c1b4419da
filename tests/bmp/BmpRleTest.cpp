// Run-length coded pictures, including codes that try to write past the row,
// past the picture or past the data.
#include "BmpReader.h"
#include "BmpTestSupport.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::bmptest;

namespace {

struct RleCase {
    const char* name;
    int32_t width;
    int32_t height;
    QByteArray codes;
    std::vector<std::string> expected; // top row first
};

BmpFile rleFile(uint16_t bitsPerPixel, const RleCase& c)
{
    BmpFile f;
    f.width = c.width;
    f.height = c.height;
    f.bitsPerPixel = bitsPerPixel;
    f.compression = bitsPerPixel == 8 ? 1 : 2;
    f.palette = testPalette();
    f.colorsUsed = uint32_t(f.palette.size());
    f.pixels = c.codes;
    return f;
}

QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray out;
    for (uint8_t b : list)
        out.append(char(b));
    return out;
}

void expectPictures(uint16_t bitsPerPixel, const std::vector<RleCase>& cases)
{
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface surface = decodeBmp(rleFile(bitsPerPixel, c).bytes());
        ASSERT_EQ(surface.width(), c.width);
        ASSERT_EQ(surface.height(), c.height);
        EXPECT_EQ(pictureText(surface), c.expected);
    }
}

} // namespace

TEST(BmpRle, Rle8Codes)
{
    // Rows are coded bottom row first.
    expectPictures(8, {
        {"runs, absolute run with padding, end of line and of bitmap", 4, 2,
         bytes({4, 5, 0, 0, 0, 3, 1, 2, 3, 0, 1, 7, 0, 0, 0, 1}), {"1237", "5555"}},
        {"absolute run of even length has no padding", 4, 1, bytes({0, 4, 1, 2, 3, 4, 1, 9}),
         {"1234"}},
        {"delta skips pixels, which stay black", 4, 3, bytes({1, 1, 0, 2, 2, 1, 2, 3, 0, 1}),
         {"....", "...3", "1..."}},
        {"end of bitmap stops early", 2, 2, bytes({1, 1, 0, 1, 1, 2}), {"..", "1."}},
        {"no end of bitmap", 4, 1, bytes({2, 3}), {"33.."}},
        {"index past the palette is black", 2, 1, bytes({1, 200, 1, 1}), {".1"}},
    });
}

TEST(BmpRle, Rle4Codes)
{
    expectPictures(4, {
        {"runs alternate the two nibbles", 5, 1, bytes({5, 0x12}), {"12121"}},
        {"absolute run of 5 nibbles is padded to 4 bytes", 5, 2,
         bytes({0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 2, 0x66}), {"66...", "12345"}},
        {"absolute run of 3 nibbles fills 2 bytes, no padding", 5, 1,
         bytes({0, 3, 0x12, 0x30, 1, 0x70}), {"1237."}},
        {"delta skips pixels, which stay black", 4, 2, bytes({1, 0x10, 0, 2, 2, 1, 2, 0x33}),
         {"...3", "1..."}},
    });
}

TEST(BmpRle, CodesReachingPastTheRowOrThePictureAreContained)
{
    const std::vector<RleCase> rle8 = {
        {"run past the row end is cut, not wrapped", 3, 2, bytes({5, 1, 0, 0, 2, 2}),
         {"22.", "111"}},
        {"255-pixel run into a 1-pixel row", 1, 2, bytes({255, 1, 0, 0, 1, 2}), {"2", "1"}},
        {"absolute run past the row end keeps the codes in step", 3, 2,
         bytes({0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 6}), {"6..", "123"}},
        {"delta past the right edge drops the rest of the row", 3, 2,
         bytes({0, 2, 5, 0, 1, 7, 0, 0, 1, 8}), {"8..", "..."}},
        {"delta past the top row ends the picture", 2, 2, bytes({1, 1, 0, 2, 0, 5, 1, 2}),
         {"..", "1."}},
        {"end of line past the top row ends the picture", 1, 1, bytes({1, 1, 0, 0, 1, 2}),
         {"1"}},
        {"runs after the last row are ignored", 2, 1, bytes({2, 1, 0, 0, 0, 0, 9, 9, 0, 3, 9, 9, 9}),
         {"11"}},
        {"data ends inside an absolute run", 4, 1, bytes({0, 4, 1, 2}), {"12.."}},
        {"data ends inside a delta", 4, 1, bytes({1, 1, 0, 2, 1}), {"1..."}},
        {"data ends after a count", 4, 1, bytes({1, 1, 3}), {"1..."}},
        {"no data at all", 2, 2, QByteArray(), {"..", ".."}},
    };
    expectPictures(8, rle8);
    expectPictures(4, {
        {"run past the row end is cut, not wrapped", 3, 2, bytes({7, 0x12, 0, 0, 2, 0x34}),
         {"34.", "121"}},
        {"absolute run past the row end keeps the codes in step", 2, 2,
         bytes({0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 1, 0x60}), {"6.", "12"}},
        {"data ends inside an absolute run", 4, 1, bytes({0, 4, 0x12}), {"12.."}},
    });
}
