/*
 * Opens WebP files made in memory through openAnyPictureBytes, with magenta as the colour for
 * transparent pixels, and checks what comes out. Still pictures must match a separate decoding to
 * which keyedByHand applies the alpha rule. An animation must give a null result from decodeWebp
 * and yet open with the right frame, while truncated data must end in a Failure with the message
 * for an invalid bitmap.
 */
#include "WebpDecoder.h"

#include "CoverDecoding.h"
#include "Failure.h"
#include "Messages.h"
#include "QtFormatPicture.h"
#include "TestFiles.h"
#include "WebpFixtures.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

constexpr ColorRef Magenta = makeColorRef(255, 0, 255);

Surface opened(const QByteArray& webp)
{
    return openAnyPictureBytes(webp, [] { return Magenta; });
}

// An odd width, so that rows are padded; colours across the range, and
// alpha from clear to opaque on both sides of half.
QImage patterned(bool alpha)
{
    QImage image(37, 23, QImage::Format_ARGB32);
    // The factors keep the colours in range at this size: red ends at 7 * 36 = 252 and green at
    // 255 - 11 * 22 = 13.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y, qRgba(7 * x, 255 - 11 * y, (x * y) % 256, alpha ? (x * 7 + y) % 256 : 255));
    return image;
}

} // namespace

TEST(WebpDecoder, PixelsAreLibwebpsAfterTheAlphaRule)
{
    for (const bool alpha : {false, true}) {
        for (const std::optional<int> quality : {std::optional<int>(), std::optional<int>(80)}) {
            SCOPED_TRACE(std::string(alpha ? "alpha, " : "opaque, ") +
                         (quality ? "lossy" : "lossless"));
            const QByteArray webp = makeWebp(patterned(alpha), quality);
            // libwebp's own decoding, then the rule, by hand.
            const QImage reference =
                decodedTransparentCover(webp).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(reference.isNull());
            EXPECT_TRUE(samePixels(opened(webp), keyedByHand(reference, Magenta)));
        }
    }
}

TEST(WebpDecoder, AnAnimationIsLeftToQtsReaderWhichGivesItsFirstFrame)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp"))
        << "Qt's WebP reader (qt6-image-formats-plugins)";
    const QByteArray animation = animatedWebpClaiming(16, 16);
    EXPECT_TRUE(decodeWebp(animation).isNull());
    const Surface first = opened(animation);
    ASSERT_EQ(first.width(), 16);
    ASSERT_EQ(first.height(), 16);
    // Pixels take 3 bytes, blue first, so this is the last pixel of the last row, and 0, 0, 255 is
    // pure red.
    const uint8_t* pixel = first.rowAddress(15) + 3 * 15;
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
}

TEST(WebpDecoder, BrokenDataIsNoPicture)
{
    const QByteArray webp = makeWebp(patterned(false), 80);
    // One cut leaves 30 bytes, the other half of the file, so the data runs out at two different
    // depths.
    for (const qsizetype cut : {qsizetype(30), webp.size() / 2}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(failureOf([&] { opened(webp.left(cut)); }), msg::bitmapNotValid());
    }
}
