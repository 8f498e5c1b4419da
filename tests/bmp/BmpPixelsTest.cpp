// Pixels of uncompressed bitmaps: every depth, both row orders, the header
// families, palettes of odd lengths, bit-field masks and data cut short.
#include "BmpReader.h"
#include "BmpTestSupport.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// An indexed file whose rows (given top row first) hold the indices.
BmpFile indexedFile(uint16_t bits, const std::vector<std::vector<uint8_t>>& rowsTopFirst)
{
    BmpFile f;
    f.bitsPerPixel = bits;
    f.width = int32_t(rowsTopFirst.front().size());
    f.height = int32_t(rowsTopFirst.size());
    f.palette = testPalette();
    f.palette.resize(std::min<size_t>(f.palette.size(), size_t(1) << bits));
    f.colorsUsed = uint32_t(f.palette.size());
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row)
        f.pixels += indexRow(*row, bits);
    return f;
}

BmpFile directFile(uint16_t bits, const std::vector<uint32_t>& stored, uint32_t compression = 0,
                   std::vector<uint32_t> masks = {}, uint32_t headerBytes = 40)
{
    BmpFile f;
    f.headerBytes = headerBytes;
    f.bitsPerPixel = bits;
    f.width = int32_t(stored.size());
    f.compression = compression;
    f.masks = std::move(masks);
    f.pixels = bits == 24 ? bgrRow(stored) : wordsRow(stored, bits);
    return f;
}

std::vector<uint32_t> decodedPixels(const BmpFile& file)
{
    return allPixels(decodeBmp(file.bytes()));
}

} // namespace

TEST(BmpPixels, IndexedDepthsTakeTheirPaletteColors)
{
    // Widths that leave a byte part-filled and rows that need padding.
    const std::vector<std::vector<uint8_t>> oneBit = {{1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1},
                                                      {0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0}};
    const std::vector<std::vector<uint8_t>> twoBit = {{0, 1, 2, 3, 3}, {3, 2, 1, 0, 1}};
    const std::vector<std::vector<uint8_t>> fourBit = {{0, 15, 7, 8, 1}, {9, 10, 11, 12, 13}};
    const std::vector<std::vector<uint8_t>> eightBit = {{15, 14, 13}, {0, 1, 2}};
    for (const auto& [bits, rows] : {std::pair{1, oneBit}, std::pair{2, twoBit},
                                     std::pair{4, fourBit}, std::pair{8, eightBit}}) {
        SCOPED_TRACE(bits);
        std::vector<std::string> expected;
        for (const auto& row : rows) {
            std::string text;
            for (uint8_t i : row)
                text += "0123456789abcdef"[i];
            expected.push_back(text);
        }
        EXPECT_EQ(pictureText(decodeBmp(indexedFile(uint16_t(bits), rows).bytes())), expected);
    }
}

TEST(BmpPixels, TopDownAndBottomUpFilesGiveTheSamePicture)
{
    const std::vector<std::vector<uint8_t>> rows = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const std::vector<std::string> expected = {"123", "456", "789"};

    BmpFile bottomUp = indexedFile(8, rows);
    BmpFile topDown = bottomUp;
    topDown.height = -3;
    topDown.pixels = indexRow(rows[0], 8) + indexRow(rows[1], 8) + indexRow(rows[2], 8);
    EXPECT_EQ(pictureText(decodeBmp(bottomUp.bytes())), expected);
    EXPECT_EQ(pictureText(decodeBmp(topDown.bytes())), expected);

    BmpFile rgbTopDown;
    rgbTopDown.width = 2;
    rgbTopDown.height = -2;
    rgbTopDown.pixels = bgrRow({0x112233, 0x445566}) + bgrRow({0x778899, 0xAABBCC});
    EXPECT_EQ(decodedPixels(rgbTopDown),
              (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}));
}

TEST(BmpPixels, DirectColorPixelsKeepTheirColorAndLoseAlpha)
{
    struct Case {
        const char* name;
        BmpFile file;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"24 bits", directFile(24, {0x123456, 0xFEDCBA, 0x000001}), {0x123456, 0xFEDCBA, 0x000001}},
        // 5 bits per channel, the top bit unused; 31 is full intensity, 16 rounds to 132.
        {"16 bits, default 5-5-5",
         directFile(16, {0x7FFF, 0x7C00, 0x03E0, 0x0010, 0x8000}),
         {0xFFFFFF, 0xFF0000, 0x00FF00, 0x000084, 0x000000}},
        {"16 bits, 5-6-5 masks",
         directFile(16, {0xF800, 0x07E0, 0x001F, 0x0020, 0xFFFF}, 3, {0xF800, 0x07E0, 0x001F}),
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000400, 0xFFFFFF}},
        {"16 bits, 8-8-0 masks: no blue",
         directFile(16, {0xFFFF, 0x1234}, 3, {0xFF00, 0x00FF, 0}),
         {0xFFFF00, 0x123400}},
        {"32 bits, the top byte ignored",
         directFile(32, {0xAA112233, 0x00FFFFFF}),
         {0x112233, 0xFFFFFF}},
        {"32 bits with an alpha mask, 124-byte header",
         directFile(32, {0x80112233, 0x00FFFFFF, 0xFF000000}, 3,
                    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 124),
         {0x112233, 0xFFFFFF, 0x000000}},
        {"32 bits, alpha bit fields after a 40-byte header",
         directFile(32, {0x112233FF, 0x44556600}, 6, {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF}),
         {0x112233, 0x445566}},
        {"32 bits, masks in a 56-byte header",
         directFile(32, {0x00332211}, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 56),
         {0x112233}},
        {"32 bits, 10-10-10 masks",
         directFile(32, {0x3FFFFFFF, 0x20000000 | (512 << 10) | 1}, 3,
                    {0x3FF00000, 0x000FFC00, 0x000003FF}),
         {0xFFFFFF, 0x808000}},
        {"32 bits, one-bit masks",
         directFile(32, {0x4, 0x3}, 3, {0x4, 0x2, 0x1}),
         {0xFF0000, 0x00FFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodedPixels(c.file), c.expected);
    }
}

TEST(BmpPixels, PalettesShorterOrLongerThanTheDepthAllows)
{
    // Indices past the end of the palette are black.
    BmpFile twoColors = indexedFile(8, {{0, 1, 2, 255}});
    twoColors.palette.resize(2);
    twoColors.colorsUsed = 2;
    EXPECT_EQ(pictureText(decodeBmp(twoColors.bytes())), std::vector<std::string>{"01.."});

    BmpFile oneOfTwo = indexedFile(1, {{0, 1, 1, 0}});
    oneOfTwo.palette.resize(1);
    oneOfTwo.colorsUsed = 1;
    EXPECT_EQ(pictureText(decodeBmp(oneOfTwo.bytes())), std::vector<std::string>{"0..0"});

    // 300 entries for 8 bits: entry 255 is the last one used, the pixels
    // start after all 300.
    BmpFile long8 = indexedFile(8, {{0, 255}});
    long8.palette.assign(300, 0x00FF00);
    long8.palette[0] = 0x010203;
    long8.palette[255] = 0xABCDEF;
    long8.colorsUsed = 300;
    EXPECT_EQ(decodedPixels(long8), (std::vector<uint32_t>{0x010203, 0xABCDEF}));

    // A header that claims 4 billion colours for 4 bits: only 16 are read.
    BmpFile huge = indexedFile(4, {{1, 15}});
    huge.colorsUsed = 0xFFFFFFFF;
    EXPECT_EQ(pictureText(decodeBmp(huge.bytes())), std::vector<std::string>{"1f"});

    // No colour count: 2^bits entries.
    BmpFile implied = indexedFile(4, {{3, 15}});
    implied.colorsUsed = 0;
    EXPECT_EQ(pictureText(decodeBmp(implied.bytes())), std::vector<std::string>{"3f"});

    // The pixel offset cuts a declared palette short: the rest is black.
    BmpFile cut = indexedFile(8, {{0, 1, 2, 3}});
    cut.colorsUsed = 4;
    cut.palette.resize(2); // pixels follow the second entry
    EXPECT_EQ(pictureText(decodeBmp(cut.bytes())), std::vector<std::string>{"01.."});

    // A gap between the palette and the pixels.
    BmpFile gap = indexedFile(8, {{2, 3}});
    gap.pixelOffset = 54 + 16 * 4 + 100;
    EXPECT_EQ(pictureText(decodeBmp(gap.bytes())), std::vector<std::string>{"23"});
}

TEST(BmpPixels, Os2HeadersDecodeLikeWindowsOnes)
{
    const std::vector<std::vector<uint8_t>> rows = {{1, 2}, {3, 4}};
    const std::vector<std::string> expected = {"12", "34"};

    // 12-byte header: 3-byte palette entries, as many as the bit depth allows
    // or as fit before the pixels.
    BmpFile core = indexedFile(8, rows);
    core.headerBytes = 12;
    EXPECT_EQ(pictureText(decodeBmp(core.bytes())), expected);

    BmpFile core24 = directFile(24, {0x102030});
    core24.headerBytes = 12;
    EXPECT_EQ(decodedPixels(core24), std::vector<uint32_t>{0x102030});

    // OS/2 2.x headers of 16 and 64 bytes: 4-byte palette entries.
    for (uint32_t size : {16u, 24u, 64u}) {
        SCOPED_TRACE(size);
        BmpFile info = indexedFile(8, rows);
        info.headerBytes = size;
        info.colorsUsed = 0; // 256 implied, the pixel offset cuts them to 16
        EXPECT_EQ(pictureText(decodeBmp(info.bytes())), expected);
    }
}

TEST(BmpPixels, PixelDataEndingEarlyDecodesAsFarAsItGoes)
{
    // 3 x 3 at 24 bits: 12 bytes a row (9 of pixels, 3 of padding).
    const std::vector<uint32_t> colors = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505,
                                          0x060606, 0x070707, 0x080808, 0x090909};
    BmpFile full;
    full.width = 3;
    full.height = 3;
    for (int row = 0; row < 3; ++row)
        full.pixels += bgrRow({colors[row * 3], colors[row * 3 + 1], colors[row * 3 + 2]});
    const QByteArray bytes = full.bytes();
    const int pixelStart = bytes.size() - full.pixels.size();

    for (int have = 0; have <= full.pixels.size(); ++have) {
        SCOPED_TRACE(have);
        const Surface surface = decodeBmp(bytes.left(pixelStart + have));
        ASSERT_EQ(surface.width(), 3);
        ASSERT_EQ(surface.height(), 3);
        for (int stored = 0; stored < 3; ++stored) {
            for (int x = 0; x < 3; ++x) {
                const bool reached = stored * 12 + x * 3 + 3 <= have;
                EXPECT_EQ(rgbAt(surface, x, 2 - stored), reached ? colors[stored * 3 + x] : 0u)
                    << "x " << x << ", stored row " << stored;
            }
        }
    }

    // Pixels said to start past the end of the file: all black.
    BmpFile noPixels = full;
    noPixels.pixelOffset = 1000;
    EXPECT_EQ(allPixels(decodeBmp(noPixels.bytes().left(54))), std::vector<uint32_t>(9, 0));
}
