// How the reader answers files whose headers are cut short, out of range or
// too large: the exact message, and for "not valid" also why.
#include "BmpReader.h"
#include "BmpRefusal.h"
#include "BmpTestSupport.h"
#include "Messages.h"

#include <gtest/gtest.h>
#include <limits>

using namespace quill;
using namespace quill::test;

namespace {

// Both texts come from the message functions and are built during static initialisation, before
// main runs.
const QString NotValid = msg::bitmapNotValid();
const QString ReadError = msg::streamReadError();

// A 2 x 2, 8-bit file with a 3-entry palette; the base of most cases below.
BmpFile smallIndexed()
{
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.bitsPerPixel = 8;
    f.colorsUsed = 3;
    f.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    // The height is positive, so {0, 1} is the bottom row. Index 2 is the last of the three
    // palette entries.
    f.pixels = indexRow({0, 1}, 8) + indexRow({2, 0}, 8);
    return f;
}

BmpFile small24()
{
    BmpFile f;
    f.width = 2;
    f.height = 1;
    f.pixels = bgrRow({0x123456, 0x789ABC});
    return f;
}

BmpFile bitFields16(std::vector<uint32_t> masks)
{
    BmpFile f;
    f.width = 1;
    f.bitsPerPixel = 16;
    f.compression = 3;
    f.masks = std::move(masks);
    // A single pixel with its 16 bits set, so the masks alone decide whether the file is accepted.
    f.pixels = wordsRow({0xFFFF}, 16);
    return f;
}

} // namespace

TEST(BmpHeader, EmptyFileIsAnEmptyPicture)
{
    // No bytes at all is a case of its own: it decodes, while a single byte is already a read
    // error.
    const Surface surface = decodeBmp(QByteArray());
    EXPECT_EQ(surface.width(), 0);
    EXPECT_EQ(surface.height(), 0);
}

TEST(BmpHeader, FilesShorterThanTheFileHeaderAreReadErrors)
{
    const QByteArray valid = smallIndexed().bytes();
    // The length is passed because the literal holds zero bytes, at which QByteArray would
    // otherwise end it. Cut short, this must still be a read error: length is judged before the
    // signature.
    const QByteArray notBitmap("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00", 14);
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(outcomeOf(valid.left(n)), ReadError);
        EXPECT_EQ(outcomeOf(notBitmap.left(n)), ReadError);
    }
}

TEST(BmpHeader, HeadersCutShortAreReadErrors)
{
    // Every cut between the file header and the first pixel byte: the
    // information header, the masks that follow a 40-byte header, and the palette.
    BmpFile masked = bitFields16({0xF800, 0x07E0, 0x001F});
    BmpFile v5 = small24();
    v5.headerBytes = 124;
    BmpFile os2 = smallIndexed();
    os2.headerBytes = 12;
    // A 12-byte header has no colour count, so 8 bits imply 256 entries; the added ones are black.
    os2.palette.resize(256);
    os2.pixels = indexRow({0, 1}, 8) + indexRow({2, 0}, 8);
    const struct {
        const char* name;
        BmpFile file;
    } cases[] = {
        {"indexed", smallIndexed()}, {"bit fields", masked}, {"124-byte", v5}, {"OS/2", os2}};
    for (const auto& c : cases) {
        const QByteArray bytes = c.file.bytes();
        // Counted back from the end, so it holds for each header size. For "indexed" it is 14 + 40
        // + 3 x 4 = 66, and the cuts run from 14 to 65 bytes.
        const int pixelStart = bytes.size() - int(c.file.pixels.size());
        for (int n = 14; n < pixelStart; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 cut to %2 bytes").arg(c.name).arg(n).toStdString());
            EXPECT_EQ(outcomeOf(bytes.left(n)), ReadError);
        }
        // With the headers whole, missing pixels are no error.
        EXPECT_EQ(outcomeOf(bytes.left(pixelStart)).left(7), "decoded") << c.name;
    }
}

TEST(BmpHeader, HeadersThatMakeNoSenseAreNotValid)
{
    using bmp::Refusal;
    struct Case {
        std::string name;
        BmpFile file;
        // The message is the same for both kinds, so this is what tells a senseless header from a
        // known but unsupported format.
        Refusal kind;
    };
    std::vector<Case> cases;
    // Adds a copy of `base` and hands it back for the change under test.
    const auto add = [&cases](std::string name, Refusal kind, const BmpFile& base) -> BmpFile& {
        cases.push_back({std::move(name), base, kind});
        // The reference points into the vector and the next add may move its storage, so finish
        // each change before adding another case.
        return cases.back().file;
    };
    const BmpFile indexed = smallIndexed();
    const BmpFile rgb = small24();
    using enum Refusal;

    add("not BM", BadHeader, indexed).signature = "PK";
    add("plane count 0", BadHeader, indexed).planes = 0;
    add("plane count 2", BadHeader, indexed).planes = 2;
    // Mostly near misses of sizes that do decode: 11 and 13 around 12, 15 before 16, 65 and 66
    // after 64, 125 after 124.
    for (uint32_t size : {0u, 11u, 13u, 15u, 65u, 66u, 125u, 0xFFFFFFFFu})
        add("header size " + std::to_string(size), BadHeader, rgb).headerSizeField = size;
    add("bit count 0", BadHeader, indexed).bitsPerPixel = 0;
    add("bit count 3", BadHeader, indexed).bitsPerPixel = 3;
    add("bit count 30000", BadHeader, indexed).bitsPerPixel = 30000;
    add("bit count 64", Unsupported, rgb).bitsPerPixel = 64;
    add("RLE4 with 8 bits", BadHeader, indexed).compression = 2;
    add("bit fields with 8 bits", BadHeader, indexed).compression = 3;
    add("embedded JPEG", Unsupported, rgb).compression = 4;
    add("embedded PNG", Unsupported, rgb).compression = 5;
    add("CMYK", Unsupported, rgb).compression = 11;
    add("unknown compression", BadHeader, indexed).compression = 7;
    // Unlike a negative height, which marks a top-down file, a negative width has no meaning.
    add("negative width", BadHeader, indexed).width = -2;
    // This height has no positive counterpart in 32 bits, so negating it as for a top-down file
    // would overflow.
    add("height -2147483648", BadHeader, indexed).height = std::numeric_limits<int32_t>::min();
    // The two headers take 14 + 40 = 54 bytes, so offset 40 falls inside the second.
    add("pixels inside the headers", BadHeader, indexed).pixelOffset = 40;
    {
        BmpFile& f = add("RLE8 with 4 bits", BadHeader, indexed);
        f.compression = 1;
        f.bitsPerPixel = 4;
    }
    {
        BmpFile& f = add("bit fields with 24 bits", BadHeader, rgb);
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
    }
    {
        BmpFile& f = add("OS/2 Huffman", Unsupported, indexed);
        // With a 64-byte header, compression 3 means Huffman coding rather than bit fields, hence
        // Unsupported here.
        f.headerBytes = 64;
        f.bitsPerPixel = 1;
        f.compression = 3;
    }
    {
        BmpFile& f = add("OS/2 RLE24", Unsupported, rgb);
        f.headerBytes = 64;
        f.compression = 4;
    }
    {
        BmpFile& f = add("RLE8 stored top-down", BadHeader, indexed);
        f.compression = 1;
        f.height = -2;
        f.pixels = QByteArray("\x00\x01", 2);
    }
    // 0xF800 and 0x0FE0 share bit 11 (0x0800).
    add("masks overlap", BadHeader, bitFields16({0xF800, 0x0FE0, 0x001F}));
    // 0x081F is bits 0 to 4 plus bit 11; it touches neither other mask, so the gap is the one
    // thing wrong.
    add("mask with a gap", BadHeader, bitFields16({0xF000, 0x07E0, 0x081F}));
    add("mask past 16 bits", BadHeader, bitFields16({0x1F800, 0x07E0, 0x001F}));
    add("no colour mask", BadHeader, bitFields16({0, 0, 0}));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeBmp(c.file.bytes());
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const bmp::BmpRefused& refused) {
            EXPECT_EQ(refused.message(), NotValid) << refused.detail();
            EXPECT_EQ(int(refused.kind()), int(c.kind)) << refused.detail();
        }
    }
}

TEST(BmpHeader, PicturesPastTheMemoryLimitFailBeforeAnyAllocation)
{
    // A 60-byte file claiming 30000 x 30000 pixels, and relatives: the size
    // alone decides, before palette or pixels are looked at.
    BmpFile bomb = small24();
    bomb.width = 30000;
    bomb.height = 30000;
    bomb.pixels = QByteArray(6, '\x7F');
    // 14 + 40 + 6 bytes.
    ASSERT_EQ(bomb.bytes().size(), 60);

    struct Case {
        const char* name;
        BmpFile file;
        // Kept apart from the file's own fields because the message gives the height without its
        // sign.
        qint64 width, height;
    };
    std::vector<Case> cases = {{"bomb", bomb, 30000, 30000}};
    BmpFile f = bomb;
    f.height = -30000;
    cases.push_back({"top-down bomb", f, 30000, 30000});
    f = smallIndexed();
    f.bitsPerPixel = 1;
    // At 3 bytes a pixel this row needs 6442450941 bytes, more than 32 bits can count.
    f.width = std::numeric_limits<int32_t>::max();
    f.height = 1;
    cases.push_back({"widest 1-bit row", f, f.width, 1});
    f = small24();
    f.width = 4; // 12 bytes a row and 8 of row table: one row past 1 GiB
    // 53687092 x 20 = 1073741840, 16 bytes over 1 GiB; one row fewer gives 1073741820, which is
    // under it.
    f.height = 53687092;
    cases.push_back({"one row too many", f, 4, 53687092});
    f = smallIndexed();
    f.headerBytes = 12;
    f.width = 65535;
    f.height = 65535;
    // With the palette gone, the answer must still be "too large", not a read error.
    f.palette.clear();
    cases.push_back({"OS/2 without its palette", f, 65535, 65535});
    f = smallIndexed();
    f.compression = 1;
    f.width = 40000;
    f.height = 40000;
    f.pixels = QByteArray("\x00\x01", 2);
    cases.push_back({"RLE8 end of bitmap only", f, 40000, 40000});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(c.file.bytes()), msg::bitmapTooLarge(c.width, c.height));
    }
    // The loop compares with the message function and would follow a change of wording; this pins
    // the text itself.
    EXPECT_EQ(outcomeOf(bomb.bytes()),
              QStringLiteral("Bitmap of 30000 × 30000 pixels is too large"));
}

TEST(BmpHeader, ZeroWidthOrHeightIsAnEmptyPicture)
{
    // One zero side is enough for both to come out as 0, even though the file still holds pixel
    // bytes.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        BmpFile f = small24();
        f.width = w;
        f.height = h;
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        EXPECT_EQ(outcomeOf(f.bytes()), "decoded 0 x 0");
    }
}
