#include "PngDecoder.h"

#include "Messages.h"
#include "PngChunkFilter.h"
#include "PngFixtures.h"
#include "QtFormatPicture.h"
#include "TestFiles.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

constexpr ColorRef Magenta = makeColorRef(255, 0, 255);

Surface opened(const QByteArray& png)
{
    return openAnyPictureBytes(png, [] { return Magenta; });
}

// What the renderer made of a PNG before it had a decoder of its own: Qt's
// reader, ARGB32, the alpha rule.
Surface throughQt(const QByteArray& png)
{
    const QImage read = QImage::fromData(png, "PNG");
    EXPECT_FALSE(read.isNull());
    return keyedByHand(read, Magenta);
}

} // namespace

TEST(PngDecoder, PixelsAreThoseOfQtsReaderAfterTheAlphaRule)
{
    for (const PngSpec& spec : everyKindOfPng()) {
        // A 16-bit key is the one difference: see below.
        if (spec.bitDepth == 16 && spec.transparencyChunk)
            continue;
        SCOPED_TRACE(describePng(spec));
        const QByteArray png = makePng(spec);
        EXPECT_TRUE(samePixels(opened(png), throughQt(png)));
    }
}

TEST(PngDecoder, SizesThatStartOrEndAnAdam7PassDecodeAsQtDoes)
{
    // Pictures narrower or lower than a pass's first column or row leave
    // that pass empty.
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 9}, {5, 3}, {8, 8}, {9, 1}, {17, 6}}) {
        PngSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colourType = 6;
        spec.interlaced = true;
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const QByteArray png = makePng(spec);
        EXPECT_TRUE(samePixels(opened(png), throughQt(png)));
    }
}

TEST(PngDecoder, ASixteenBitKeyIsComparedAtAllSixteenBits)
{
    // Pixels at x + y = 0 modulo 5 are the key; those at 1 modulo 5 differ
    // from it in the low byte alone and stay opaque. Qt's reader garbles
    // such pictures, so every other pixel is compared with Qt's reading of
    // the same samples without the key.
    for (const int colourType : {0, 2}) {
        for (const bool interlaced : {false, true}) {
            PngSpec spec;
            spec.colourType = colourType;
            spec.bitDepth = 16;
            spec.interlaced = interlaced;
            spec.transparencyChunk = true;
            SCOPED_TRACE(describePng(spec));
            const Surface picture = opened(makePng(spec));
            PngSpec withoutKey = spec;
            withoutKey.transparencyChunk = false;
            const Surface qt = throughQt(makePng(withoutKey));
            ASSERT_EQ(picture.width(), spec.width);
            ASSERT_EQ(picture.height(), spec.height);
            for (int y = 0; y < spec.height; ++y) {
                for (int x = 0; x < spec.width; ++x) {
                    const uint8_t* ours = picture.rowAddress(y) + 3 * x;
                    const uint8_t* theirs = qt.rowAddress(y) + 3 * x;
                    const bool key = (x + y) % 5 == 0;
                    const ColorRef colour = makeColorRef(ours[2], ours[1], ours[0]);
                    ASSERT_EQ(colour, key ? Magenta : makeColorRef(theirs[2], theirs[1], theirs[0]))
                        << "at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(PngDecoder, BrokenDataIsNoPicture)
{
    PngSpec spec;
    spec.idatChunkBytes = 64;
    const QByteArray png = makePng(spec);
    const qsizetype idat = png.indexOf("IDAT");
    struct Broken {
        const char* what;
        qsizetype at;
    };
    // Each flips one byte: a checksum, a header field, the compressed stream.
    const Broken broken[] = {{"header checksum", 29},
                             {"colour type", 25},
                             {"image checksum", idat + 64 + 4},
                             {"compressed stream", idat + 4},
                             {"last image checksum", png.size() - 12 - 4}};
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        QByteArray bad = png;
        bad[b.at] = char(bad[b.at] ^ 0x5A);
        EXPECT_EQ(failureOf([&] { opened(bad); }), msg::bitmapNotValid());
    }
}

TEST(PngDecoder, DataEndingInItsHeadersIsAReadErrorInItsPixelsAPartialPicture)
{
    PngSpec spec;
    spec.width = 40;
    spec.height = 40;
    spec.idatChunkBytes = 64;
    const QByteArray png = makePng(spec);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    // Cut inside the header chunk, right after it, and inside the first
    // image chunk's length: nothing of the pixels can be known.
    for (const qsizetype cut : {qsizetype(20), qsizetype(33), idat + 2}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(failureOf([&] { opened(png.left(cut)); }), msg::streamReadError());
    }
    // Cut halfway through the image data: the rows that came are there, the
    // rest is black, as in a cut JPEG or bitmap.
    const Surface whole = opened(png);
    const Surface cut = opened(png.left((idat + png.size()) / 2));
    ASSERT_EQ(cut.width(), 40);
    ASSERT_EQ(cut.height(), 40);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cut.rowAddress(0)), 120),
              QByteArray(reinterpret_cast<const char*>(whole.rowAddress(0)), 120));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cut.rowAddress(39)), 120),
              QByteArray(120, '\0'));
    // Without its end chunk it is whole.
    EXPECT_TRUE(samePixels(opened(png.left(png.size() - 12)), whole));
}

TEST(PngDecoder, AFileCutInAChunkNoPixelUsesEndsWhereThatChunkBegins)
{
    // What is left of a text chunk that claims 1.7 GB: libspng would take
    // the memory it claims before finding the file cut.
    const QByteArray cutText = QByteArray::fromHex("67414d41") + "tEXtTitle\0Cover";
    PngSpec spec;
    spec.width = 9;
    spec.height = 7;
    const QByteArray png = makePng(spec);
    const qsizetype headerEnds = 8 + 8 + 13 + 4;
    const QByteArray cutAfterHeader = png.left(headerEnds) + cutText;
    PngChunkFilter filter(cutAfterHeader);
    QByteArray passed(headerEnds, '\0');
    EXPECT_TRUE(filter.read(passed.data(), size_t(headerEnds)));
    EXPECT_EQ(passed, png.left(headerEnds));
    char more = 0;
    EXPECT_FALSE(filter.read(&more, 1));
    EXPECT_EQ(failureOf([&] { opened(png.left(headerEnds) + cutText); }), msg::streamReadError());
    // After the image data it leaves the whole picture, as a missing end chunk does.
    EXPECT_TRUE(samePixels(opened(png.left(png.size() - 12) + cutText), opened(png)));
}

TEST(PngDecoder, TheTransparentColorIsAskedForOnlyWhenAPixelNeedsIt)
{
    for (const bool transparency : {false, true}) {
        PngSpec spec;
        spec.transparencyChunk = transparency;
        bool asked = false;
        openAnyPictureBytes(makePng(spec), [&] {
            asked = true;
            return Magenta;
        });
        EXPECT_EQ(asked, transparency);
    }
}

TEST(PngDecoder, AncillaryChunksChangeNoPixel)
{
    // Text, compressed text, a colour profile, Exif, a chunk of no known
    // kind and one with a broken checksum, before and after the image data:
    // of the ancillary chunks only tRNS bears on the pixels.
    QByteArray broken = pngChunk("tEXt", QByteArray("Title\0Broken", 12));
    broken[broken.size() - 1] = char(broken[broken.size() - 1] ^ 0x5A);
    const QByteArray chunks = pngChunk("tEXt", QByteArray("Title\0Cover", 11)) +
                              pngChunk("zTXt", QByteArray("Comment\0\0", 9) + zlibOfZeros(1000)) +
                              pngChunk("iCCP", QByteArray("Profile\0\0", 9) + zlibOfZeros(3000)) +
                              pngChunk("eXIf", QByteArray("MM\0*\0\0\0\x08\0\0", 10)) +
                              pngChunk("quIl", "ours") + broken;
    for (const PngSpec& spec : everyKindOfPng()) {
        SCOPED_TRACE(describePng(spec));
        const QByteArray png = makePng(spec);
        EXPECT_TRUE(samePixels(opened(withChunks(png, chunks, chunks)), opened(png)));
    }
}
