#include "QtFormatPicture.h"

#include "BmpReader.h"
#include "CoverBmpWriter.h"
#include "Failure.h"
#include "GifLayout.h"
#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "PictureBytes.h"
#include "PngFixtures.h"
#include "TestFiles.h"
#include "TiffFixtures.h"
#include "TiffLayout.h"

#include <QBuffer>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

constexpr ColorRef Magenta = makeColorRef(255, 0, 255);

QString openingFailureOf(const QByteArray& data)
{
    try {
        openAnyPictureBytes(data, [] { return Magenta; });
    } catch (const Failure& failure) {
        return failure.message();
    }
    return QStringLiteral("(opened)");
}

// A screenshot with transparent corners, half-transparent pixels on both
// sides of one half, and opaque colours.
QImage screenshot()
{
    QImage image(9, 7, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(20 * x, 30 * y, 200 - 10 * x, 255));
    for (const QPoint corner : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 6), QPoint(8, 6)})
        image.setPixel(corner, qRgba(0, 0, 0, 0));
    image.setPixel(4, 0, qRgba(90, 80, 70, 127)); // below half: transparent
    image.setPixel(4, 6, qRgba(90, 80, 70, 128)); // half: drawn opaque
    return image;
}

// Two frames of one pixel each, red and then blue, from a two-colour table.
QByteArray twoFrameGif()
{
    const QByteArray header("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                            "\xFF\x00\x00\x00\x00\xFF",
                            19);
    const QByteArray control("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    const QByteArray frame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
    // LZW codes clear, the colour's index, end: index 0, then index 1.
    const QByteArray red("\x44\x01\x00", 3);
    const QByteArray blue("\x4C\x01\x00", 3);
    return header + control + frame + red + control + frame + blue + QByteArray(";");
}

// Two pixels, red and then the table's transparent blue.
QByteArray gifWithATransparentPixel()
{
    const QByteArray header("GIF89a\x02\x00\x01\x00\x80\x00\x00"
                            "\xFF\x00\x00\x00\x00\xFF",
                            19);
    const QByteArray control("\x21\xF9\x04\x01\x00\x00\x01\x00", 8);
    const QByteArray frame("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02", 12);
    // LZW codes clear, 0, 1, end.
    const QByteArray indices("\x44\x0A\x00", 3);
    return header + control + frame + indices + QByteArray(";");
}

} // namespace

TEST(QtFormatPicture, TransparentPixelsTakeTheTransparentColor)
{
    const QImage image = screenshot();
    for (const ColorRef key : {Magenta, makeColorRef(0, 128, 255)}) {
        SCOPED_TRACE(key);
        const Surface opened = openAnyPictureBytes(encoded(image, "PNG"), [key] { return key; });
        EXPECT_TRUE(samePixels(opened, keyedByHand(image, key)));
    }
}

// The window opens a picture before its transparent colour is chosen: the
// marked pixels, painted later in another colour, must give what opening
// with that colour gives, whichever way the picture was decoded.
TEST(QtFormatPicture, MarkedPixelsRepaintedEqualOpeningWithTheLaterColor)
{
    const QImage image = screenshot();
    const ColorRef later = makeColorRef(0, 128, 255);
    const std::pair<const char*, QByteArray> files[] = {
        {"PNG through libspng", encoded(image, "PNG")},
        {"interlaced 16-bit PNG with alpha", makePng({37, 23, 6, 16, true, false})},
        {"palette PNG with tRNS", makePng({37, 23, 3, 8, false, true})},
        {"GIF with a transparent index", gifWithATransparentPixel()},
        {"Qt's reader, 32 bits a pixel", encoded(image, "ICO")},
    };
    for (const auto& [kind, data] : files) {
        SCOPED_TRACE(kind);
        TransparentPixels marks;
        Surface repainted = openAnyPictureBytes(
            data, [] { return Magenta; }, &marks);
        EXPECT_FALSE(marks.isEmpty());
        marks.paint(repainted, later);
        EXPECT_TRUE(samePixels(repainted, openAnyPictureBytes(data, [later] { return later; })));
    }

    // A JPEG or a bitmap has no alpha: nothing is marked, and marks left
    // from an earlier picture are gone.
    TransparentPixels marks;
    openAnyPictureBytes(
        encoded(image, "PNG"), [] { return Magenta; }, &marks);
    openAnyPictureBytes(
        encodeCoverBmp(keyedByHand(image, Magenta)), [] { return Magenta; }, &marks);
    EXPECT_TRUE(marks.isEmpty());
}

TEST(QtFormatPicture, TheTransparentColorIsAskedForOnlyWhenNeeded)
{
    QImage opaque = screenshot();
    opaque.fill(qRgba(10, 20, 30, 255));
    bool asked = false;
    const Surface opened = openAnyPictureBytes(encoded(opaque, "PNG"), [&] {
        asked = true;
        return Magenta;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(samePixels(opened, keyedByHand(opaque, Magenta)));
}

TEST(QtFormatPicture, AnimatedGifGivesItsFirstFrame)
{
    const Surface opened = openAnyPictureBytes(twoFrameGif(), [] { return Magenta; });
    ASSERT_EQ(opened.width(), 1);
    ASSERT_EQ(opened.height(), 1);
    const uint8_t* pixel = opened.rowAddress(0);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
}

TEST(QtFormatPicture, JpegAndBitmapFilesOpenAsTheWizardOpensThem)
{
    const QByteArray jpeg = makeJpeg({37, 29, JpegKind::YCbCr420});
    EXPECT_TRUE(samePixels(openAnyPictureBytes(jpeg, [] { return Magenta; }), *decodeJpeg(jpeg)));
    const QByteArray bmp = encodeCoverBmp(keyedByHand(screenshot(), Magenta));
    EXPECT_TRUE(samePixels(openAnyPictureBytes(bmp, [] { return Magenta; }), decodeBmp(bmp)));

    // What the wizard refuses stays refused, though Qt's own readers would
    // take it: a JPEG past the scan limit, a bitmap with two planes.
    QByteArray twoPlanes = bmp;
    twoPlanes[26] = 2;
    const QByteArray manyScans = makeJpeg({16, 16, JpegKind::Gray, true, MaxJpegScans + 1});
    for (const QByteArray& refused : {manyScans, twoPlanes}) {
        EXPECT_EQ(openingFailureOf(refused), "Bitmap image is not valid");
    }
}

TEST(QtFormatPicture, WhatNoReaderTakesFailsAsBefore)
{
    EXPECT_EQ(openingFailureOf("Covers for the spring catalogue, one per screenshot.\n"),
              "Bitmap image is not valid");
    EXPECT_EQ(openingFailureOf(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\0')),
              "Bitmap image is not valid");
    EXPECT_EQ(openingFailureOf("\x89PNG\r\n"), "Stream read error");
    EXPECT_EQ(openingFailureOf(QByteArray()), "(opened)");
}

// PNG's chunk checksum (CRC-32, as zlib computes it).
uint32_t pngCrc(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

TEST(QtFormatPicture, AnnouncedSizeIsCheckedBeforeThePixelsAreRead)
{
    // A PNG whose header claims 100000 × 100000 pixels; its pixel data is
    // that of the small picture.
    QByteArray png = encoded(screenshot(), "PNG");
    const qsizetype type = png.indexOf("IHDR");
    putBigEndian(png, type + 4, 100000);
    putBigEndian(png, type + 8, 100000);
    putBigEndian(png, type + 4 + 13, pngCrc(png.mid(type, 4 + 13)));
    EXPECT_EQ(openingFailureOf(png), "Bitmap of 100000 × 100000 pixels is too large");
}

TEST(QtFormatPicture, TheirStartIsEnoughToReadThemWhole)
{
    EXPECT_TRUE(mayStartAnyPicture(encoded(screenshot(), "PNG").left(14)));
    EXPECT_TRUE(mayStartAnyPicture(twoFrameGif().left(14)));
    EXPECT_TRUE(mayStartAnyPicture(QByteArray("RIFF\x22\0\0\0WEBPVP", 14)));
    EXPECT_TRUE(mayStartAnyPicture(QByteArray("BM") + QByteArray(12, '\0')));
    EXPECT_FALSE(mayStartAnyPicture(QByteArray(14, '\0')));
    EXPECT_FALSE(mayStartAnyPicture("Covers for the spring"));
}

TEST(GifLayout, TheScreenAndTheRestoredFrameAreWhatTheReaderAllocates)
{
    // A screen of 300 x 200 with no colour table, a comment, a graphic
    // control asking that the first frame's area be restored, and a frame of
    // 40 x 30 at (7, 9).
    const QByteArray screen("GIF89a\x2C\x01\xC8\x00\x00\x00\x00", 13);
    const QByteArray comment("\x21\xFE\x03"
                             "abc\x00",
                             7);
    const QByteArray control("\x21\xF9\x04\x0C\x0A\x00\x00\x00", 8);
    const QByteArray frame("\x2C\x07\x00\x09\x00\x28\x00\x1E\x00\x00", 10);
    const std::optional<GifLayout> restoring = readGifLayout(screen + comment + control + frame);
    ASSERT_TRUE(restoring.has_value());
    EXPECT_EQ(restoring->screenWidth, 300);
    EXPECT_EQ(restoring->screenHeight, 200);
    EXPECT_EQ(restoring->restoredPixels, 40 * 30);

    // Disposal "leave in place": no second copy. A screen of 0 x 0 takes the
    // frame's extent.
    QByteArray keeping = control;
    keeping[3] = 0x04;
    QByteArray noScreen = screen;
    noScreen[6] = noScreen[7] = noScreen[8] = noScreen[9] = 0;
    const std::optional<GifLayout> kept = readGifLayout(noScreen + keeping + frame);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->screenWidth, 47);
    EXPECT_EQ(kept->screenHeight, 39);
    EXPECT_EQ(kept->restoredPixels, 0);

    EXPECT_FALSE(readGifLayout(QByteArray("\x89PNG\r\n\x1a\n", 8)).has_value());
}

TEST(TiffLayout, TheStripsAreWhatLibtiffReadsAtOnce)
{
    // Strips of 4 rows of 20 pixels of 3 bytes; the last one, of 2 rows, is
    // stored apart from the others, which share one copy.
    const QByteArray tiff = makeTiff({.width = 20, .height = 10, .rowsPerStrip = 4});
    const std::optional<TiffLayout> layout = readTiffLayout(tiff);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->width, 20);
    EXPECT_EQ(layout->height, 10);
    EXPECT_EQ(layout->decodedStripBytes, 4 * 20 * 3);
    EXPECT_EQ(layout->storedStripBytes, zlibOfZeros(4 * 20 * 3).size());

    // One strip holds every row.
    const std::optional<TiffLayout> whole =
        readTiffLayout(makeTiff({.width = 20, .height = 10, .rowsPerStrip = 10}));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->decodedStripBytes, 10 * 20 * 3);

    EXPECT_FALSE(readTiffLayout(tiff.left(40)).has_value());
    EXPECT_FALSE(readTiffLayout(encoded(screenshot(), "PNG")).has_value());
}

TEST(GifLayout, TheGlobalColorTableIsSkippedWhole)
{
    // Tables of 2, 8 and 256 entries of 3 bytes each (the packed byte's low
    // bits n give 2^(n + 1)) before a frame of 40 x 30 at (7, 9) that asks
    // for its area to be restored, on a screen of 300 x 200 and on one of no
    // size, which takes the frame's extent.
    const QByteArray control("\x21\xF9\x04\x0C\x0A\x00\x00\x00", 8);
    const QByteArray frame("\x2C\x07\x00\x09\x00\x28\x00\x1E\x00\x00", 10);
    for (const int sizeBits : {0, 2, 7}) {
        SCOPED_TRACE(sizeBits);
        const QByteArray table(3 * (2 << sizeBits), '\0');
        for (const bool noScreen : {false, true}) {
            QByteArray screen("GIF89a\x2C\x01\xC8\x00\x80\x00\x00", 13);
            screen[10] = char(0x80 | sizeBits);
            if (noScreen)
                screen.replace(6, 4, QByteArray(4, '\0'));
            const std::optional<GifLayout> layout = readGifLayout(screen + table + control + frame);
            ASSERT_TRUE(layout.has_value());
            EXPECT_EQ(layout->screenWidth, noScreen ? 47 : 300);
            EXPECT_EQ(layout->screenHeight, noScreen ? 39 : 200);
            EXPECT_EQ(layout->restoredPixels, 40 * 30);
        }
    }
}
