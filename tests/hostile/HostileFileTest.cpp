#include "ChildProbe.h"
#include "ComposerScript.h"
#include "Failure.h"
#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "Messages.h"
#include "OutcomeChecks.h"
#include "PictureOpener.h"
#include "PngFixtures.h"
#include "QtFormatPicture.h"
#include "Surface.h"
#include "TiffFixtures.h"
#include "WebpFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

constexpr qint64 MiB = qint64(1) << 20;
// What a file that is refused may cost: nothing in proportion to what it claims.
constexpr qint64 RefusalBudget = 64 * MiB;
// What any file may cost, the picture included.
constexpr qint64 PictureBudget = MaxBitmapBytes / 5 * 6;

// Opening as the user's file would be opened, in words: "picture W x H" or
// the failure's message.
std::string openOutcome(const QByteArray& file)
{
    try {
        const Surface picture = openPictureBytes(file);
        return "picture " + std::to_string(picture.width()) + " x " +
               std::to_string(picture.height());
    } catch (const Failure& failure) {
        return failure.message().toStdString();
    }
}

void appendLe(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A Windows bitmap file with a 40-byte header and the pixel data right after
// the palette.
QByteArray bitmapFile(qint32 width, qint32 height, quint16 bits, quint32 compression,
                      int paletteEntries, const QByteArray& pixels)
{
    const quint32 pixelOffset = 14 + 40 + 4 * paletteEntries;
    QByteArray file("BM");
    appendLe(file, pixelOffset + quint32(pixels.size()), 4);
    appendLe(file, 0, 4);
    appendLe(file, pixelOffset, 4);
    appendLe(file, 40, 4);
    appendLe(file, quint32(width), 4);
    appendLe(file, quint32(height), 4);
    appendLe(file, 1, 2); // planes
    appendLe(file, bits, 2);
    appendLe(file, compression, 4);
    appendLe(file, quint32(pixels.size()), 4);
    appendLe(file, 2835, 4);
    appendLe(file, 2835, 4);
    appendLe(file, quint32(paletteEntries), 4);
    appendLe(file, 0, 4);
    for (int i = 0; i < paletteEntries; ++i)
        appendLe(file, quint32(i * 0x010203), 4);
    return file + pixels;
}

// A run-length coded 8-bit bitmap whose codes fill the first rows and end
// the bitmap: a few kilobytes for any size.
QByteArray rle8Bomb(qint32 width, qint32 height)
{
    QByteArray codes;
    for (int i = 0; i < 1500; ++i)
        codes.append(char(255)).append(char(i % 256));
    codes.append(char(0)).append(char(1));
    return bitmapFile(width, height, 8, 1, 256, codes);
}

// A JPEG made by libjpeg whose frame header is then changed to claim another size.
QByteArray jpegClaiming(JpegSpec spec, int width, int height)
{
    QByteArray jpeg = makeJpeg(spec);
    const int frame = findFrameHeader(jpeg);
    if (frame < 0)
        return {};
    qToBigEndian(quint16(height), jpeg.data() + frame + 5);
    qToBigEndian(quint16(width), jpeg.data() + frame + 7);
    return jpeg;
}

// A progressive grayscale file of `scans` scans: the DC scan, then one AC
// scan repeated. libjpeg only warns about the repeats, so nothing but the
// decoder's own scan limit stops it going over the whole image each time.
QByteArray manyScans(int scans, int width, int height)
{
    const QByteArray two = jpegClaiming({16, 16, JpegKind::Gray, true, 2}, width, height);
    const int second = int(two.lastIndexOf(QByteArray("\xFF\xDA", 2)));
    const int end = int(two.lastIndexOf(QByteArray("\xFF\xD9", 2)));
    if (second < 0 || end < second)
        return {};
    QByteArray file = two.left(end);
    const QByteArray acScan = two.mid(second, end - second);
    for (int i = 2; i < scans; ++i)
        file += acScan;
    return file + QByteArray("\xFF\xD9", 2);
}

// The same for a picture given to the renderer, which also reads PNG and
// Qt's formats.
std::string renderOpenOutcome(const QByteArray& file)
{
    try {
        const Surface picture = openAnyPictureBytes(file, [] { return ColorRef(0); });
        return "picture " + std::to_string(picture.width()) + " x " +
               std::to_string(picture.height());
    } catch (const Failure& failure) {
        return failure.message().toStdString();
    }
}

// A GIF whose logical screen is width x height, with one frame of one pixel.
QByteArray gifClaiming(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    appendLe(gif, width, 2);
    appendLe(gif, height, 2);
    gif.append(QByteArray("\x80\x00\x00"
                          "\xFF\x00\x00\x00\x00\xFF",
                          9)); // two colours
    gif.append(QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10));
    gif.append(QByteArray("\x02\x02\x44\x01\x00;", 6)); // clear, index 0, end
    return gif;
}

// What decoding a picture of this size may cost: its bitmap and a quarter
// more, and 64 MiB.
qint64 decodingBudget(qint64 width, qint64 height)
{
    return bitmapStorageBytes(width, height) / 4 * 5 + 64 * MiB;
}

struct Bomb {
    const char* name;
    QByteArray file;
    std::string outcome;
    qint64 budget;
};

std::string tooLarge(qint64 width, qint64 height)
{
    return msg::bitmapTooLarge(width, height).toStdString();
}

// Opens each bomb, no larger than `largestFile`, in a child process with
// `open`: the outcome it must have, within the memory it may take.
template <size_t Count, typename Open>
void expectEachWithinItsBudget(const Bomb (&bombs)[Count], qsizetype largestFile, Open open)
{
    for (const Bomb& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        ASSERT_LT(bomb.file.size(), largestFile);
        const ChildReport report = runInChild([&] { return open(bomb.file); });
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, bomb.outcome);
        EXPECT_LT(report.peakGrowthBytes, bomb.budget)
            << "peak memory rose by " << report.peakGrowthBytes / MiB << " MiB";
    }
}

} // namespace

TEST(HostileFiles, BombsAreRefusedOrDecodedWithinTheirMemory)
{
    // The widest rows of 16384 pixels: 21841 of them, with their row table,
    // fit the bitmap limit.
    const qint32 rleWidth = 16384;
    const qint32 rleHeight = qint32(MaxBitmapBytes / (rleWidth * 3 + RowTableEntryBytes));
    const Bomb bombs[] = {
        {"60-byte bitmap claiming 30000 x 30000",
         bitmapFile(30000, 30000, 24, 0, 0, QByteArray(6, '\x7F')), tooLarge(30000, 30000),
         RefusalBudget},
        {"JPEG header claiming 65500 x 65500",
         jpegClaiming({8, 8, JpegKind::YCbCr420}, 65500, 65500), tooLarge(65500, 65500),
         RefusalBudget},
        {"RLE bitmap of a few KB one row past the limit", rle8Bomb(rleWidth, rleHeight + 1),
         tooLarge(rleWidth, rleHeight + 1), RefusalBudget},
        {"RLE bitmap of a few KB just within the limit", rle8Bomb(rleWidth, rleHeight),
         "picture " + std::to_string(rleWidth) + " x " + std::to_string(rleHeight), PictureBudget},
        {"progressive JPEG with 1000 scans", manyScans(1000, 2048, 2048),
         msg::bitmapNotValid().toStdString(), RefusalBudget},
        {"progressive JPEG whose coefficients pass the decoder's memory",
         jpegClaiming({16, 16, JpegKind::Gray, true}, 14200, 14200), tooLarge(14200, 14200),
         RefusalBudget},
        {"progressive colour JPEG claiming 18000 x 19000",
         jpegClaiming({16, 16, JpegKind::YCbCr444, true}, 18000, 19000), tooLarge(18000, 19000),
         RefusalBudget},
    };
    // Small files all.
    expectEachWithinItsBudget(bombs, 16 * 1024, openOutcome);
}

TEST(HostileFiles, JpegCoefficientsCountInTheDecodingBudget)
{
    // A file of more than one scan keeps 128 bytes for each 8 x 8 block of
    // each component while it decodes: 2 bytes a pixel in grayscale, 3 in
    // 4:2:0 colour, 6 in 4:4:4. The largest squares within the budget decode
    // within it, coefficients and all; 16 pixels more is refused before
    // anything is allocated. One scan keeps no coefficients: a baseline
    // picture of any size within the bitmap limit decodes within its budget.
    const struct {
        JpegKind kind;
        const char* name;
        int within;
    } limits[] = {
        {JpegKind::Gray, "grayscale", 7072},
        {JpegKind::YCbCr420, "4:2:0", 5264},
        {JpegKind::YCbCr444, "4:4:4", 3440},
    };
    // What a child that opens a tiny picture grows by: its own start, not
    // the decoder's.
    const qint64 childStart = runInChild([] {
                                  return openOutcome(makeJpeg({16, 16}));
                              }).peakGrowthBytes;
    struct Case {
        std::string name;
        QByteArray file;
        std::string outcome;
        qint64 budget;
    };
    std::vector<Case> cases;
    for (const auto& limit : limits) {
        const int past = limit.within + 16;
        cases.push_back(
            {std::string("progressive ") + limit.name + ", just within",
             jpegClaiming({16, 16, limit.kind, true}, limit.within, limit.within),
             "picture " + std::to_string(limit.within) + " x " + std::to_string(limit.within),
             decodingBudget(limit.within, limit.within) + childStart});
        cases.push_back({std::string("progressive ") + limit.name + ", just past",
                         jpegClaiming({16, 16, limit.kind, true}, past, past), tooLarge(past, past),
                         RefusalBudget});
    }
    cases.push_back({"394-byte progressive 4:4:4 file of 8000 x 8000",
                     jpegClaiming({16, 16, JpegKind::YCbCr444, true}, 8000, 8000),
                     tooLarge(8000, 8000), RefusalBudget});
    cases.push_back({"baseline 4:4:4 file of 14000 x 14000",
                     jpegClaiming({16, 16, JpegKind::YCbCr444}, 14000, 14000),
                     "picture 14000 x 14000", decodingBudget(14000, 14000) + childStart});
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow and quarantine take more than a picture just
    // within its budget leaves: only the refusals are measured.
    constexpr bool measuresPictures = false;
#else
    constexpr bool measuresPictures = true;
#endif
    for (const Case& bomb : cases) {
        SCOPED_TRACE(bomb.name);
        ASSERT_LT(bomb.file.size(), 1024);
        const ChildReport report = runInChild([&] { return openOutcome(bomb.file); });
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, bomb.outcome);
        if (measuresPictures || bomb.budget == RefusalBudget) {
            EXPECT_LT(report.peakGrowthBytes, bomb.budget)
                << "peak memory rose by " << report.peakGrowthBytes / MiB << " MiB";
        }
    }
}

TEST(HostileFiles, TheScanBombStopsAtTheScanLimit)
{
    // Just within the limit the same construction decodes: it is the count
    // of scans that the 1000-scan file is refused for.
    EXPECT_TRUE(decodeJpeg(manyScans(MaxJpegScans, 64, 64)).has_value());
    EXPECT_FALSE(decodeJpeg(manyScans(MaxJpegScans + 1, 64, 64)).has_value());
}

TEST(HostileFiles, EveryCrasherEndsInAPictureOrAKnownMessage)
{
    // Every input that once crashed, hung or broke the contract of a fuzz
    // target, replayed through all of them: the bitmap reader, the opener,
    // the renderer's opening, the integer conversion and the composer script.
    const QDir folder(QStringLiteral(QUILLBOX_CRASHERS_DIR));
    ASSERT_TRUE(folder.exists(QStringLiteral("README.md"))) << QUILLBOX_CRASHERS_DIR;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name == QLatin1String("README.md"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const ChildReport report = runInChild([&] {
            return fuzz::checkBmpReader(bytes) + fuzz::checkPictureOpener(bytes) +
                   fuzz::checkAnyPictureOpener(bytes) + fuzz::checkIntConvert(bytes) +
                   fuzz::checkComposerScript(bytes);
        });
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, "");
        EXPECT_LT(report.peakGrowthBytes, PictureBudget);
    }
}

TEST(HostileFiles, PngAndQtFormatBombsDecodeWithinTheirMemoryOrAreRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    // A GIF's logical screen of 16000 x 16000 takes Qt's reader 4 bytes a
    // pixel, more than decoding may spend; 12000 x 12000 is within it.
    const Bomb bombs[] = {
        {"35-byte GIF announcing a screen of 16000 x 16000", gifClaiming(16000, 16000),
         tooLarge(16000, 16000), RefusalBudget},
        {"GIF announcing a screen of 12000 x 12000", gifClaiming(12000, 12000),
         "picture 12000 x 12000", decodingBudget(12000, 12000)},
        {"PNG of 18000 x 18000 zeros", makeBlackPng(18000, 18000), "picture 18000 x 18000",
         decodingBudget(18000, 18000)},
        {"PNG announcing 20000 x 20000", makeBlackPng(20000, 20000), tooLarge(20000, 20000),
         RefusalBudget},
    };
    expectEachWithinItsBudget(bombs, 512 * 1024, renderOpenOutcome);
}

TEST(HostileFiles, ATiffCountsTheStripsLibtiffDecodes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("tiff"))
        << "Qt's TIFF reader (qt6-image-formats-plugins)";
    // Qt's reader takes a TIFF through libtiff's RGBA interface, which
    // decodes a whole strip into a buffer of its own: in a picture of one
    // strip, all its pixels again, besides the reader's 32-bit image.
    const Bomb bombs[] = {
        {"TIFF of 14000 x 14000 in one strip",
         makeTiff({.width = 14000, .height = 14000, .rowsPerStrip = 14000}), tooLarge(14000, 14000),
         RefusalBudget},
        {"TIFF of 14000 x 14000 in strips of 64 rows",
         makeTiff({.width = 14000, .height = 14000, .rowsPerStrip = 64}), "picture 14000 x 14000",
         decodingBudget(14000, 14000)},
    };
    expectEachWithinItsBudget(bombs, 1024 * 1024, renderOpenOutcome);
}

TEST(HostileFiles, AWebpCountsLibwebpsCopyOfItsImage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    // libwebp keeps a lossless image whole while it decodes it, 4 bytes a
    // pixel, an eighth of that when its palette of one colour packs eight
    // pixels to a word; a picture with alpha takes 4 bytes a pixel of ours
    // until it is keyed. Qt's reader composes an animation on a canvas of 4
    // bytes a pixel, with the frame besides.
    const Bomb bombs[] = {
        {"34-byte lossless WebP of 12000 x 12000", losslessWebpClaiming(12000, 12000, 1),
         "picture 12000 x 12000", decodingBudget(12000, 12000)},
        {"the same with alpha", losslessWebpClaiming(12000, 12000, 1, true), tooLarge(12000, 12000),
         RefusalBudget},
        {"the same with alpha, of 8000 x 8000", losslessWebpClaiming(8000, 8000, 1, true),
         "picture 8000 x 8000", decodingBudget(8000, 8000)},
        {"lossless WebP of 17 colours claiming 12000 x 12000",
         losslessWebpClaiming(12000, 12000, 17), tooLarge(12000, 12000), RefusalBudget},
        {"animated WebP claiming a canvas of 12000 x 12000", animatedWebpClaiming(12000, 12000),
         tooLarge(12000, 12000), RefusalBudget},
        {"animated WebP claiming a canvas of 7000 x 7000", animatedWebpClaiming(7000, 7000),
         tooLarge(7000, 7000), RefusalBudget},
    };
    expectEachWithinItsBudget(bombs, 1024, renderOpenOutcome);
}

TEST(HostileFiles, PngTextAndProfileChunksAreNeverInflated)
{
    // Chunks of 64 MiB of zeros, a few hundred kilobytes each: the picture
    // never needs them, so none is inflated, however many there are and
    // wherever they stand.
    const QByteArray zeros = zlibOfZeros(64 * MiB);
    const QByteArray text = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + zeros);
    const QByteArray international = pngChunk("iTXt", QByteArray("Comment\0\1\0\0\0", 12) + zeros);
    const QByteArray profile =
        pngChunk("iCCP", QByteArray("Profile\0\0", 9) + zlibOfZeros(512 * MiB));
    const QByteArray png = makePng({.width = 16, .height = 16});
    const struct {
        const char* name;
        QByteArray file;
    } bombs[] = {
        {"ten zTXt chunks", withChunks(png, text.repeated(10))},
        {"200 zTXt chunks", withChunks(png, text.repeated(200))},
        {"ten zTXt chunks after the image data", withChunks(png, {}, text.repeated(10))},
        {"ten compressed iTXt chunks", withChunks(png, international.repeated(10))},
        {"an iCCP profile of 512 MiB", withChunks(png, profile)},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const ChildReport report = runInChild([&] { return renderOpenOutcome(bomb.file); });
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, "picture 16 x 16");
        EXPECT_LT(report.peakGrowthBytes, RefusalBudget)
            << "peak memory rose by " << report.peakGrowthBytes / MiB << " MiB";
    }
}

TEST(HostileFiles, AnAnnouncedSizePastTheLimitFailsAtOnce)
{
    // The header alone says it: nothing of the pixels is read.
    const std::pair<QByteArray, std::string> claims[] = {
        {gifClaiming(65535, 65535), tooLarge(65535, 65535)},
        {makeBlackPng(16, 16).replace(16, 8, QByteArray("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8)),
         tooLarge(100000, 100000)},
    };
    for (const auto& [file, outcome] : claims) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(renderOpenOutcome(file), outcome);
        EXPECT_LT(timer.elapsed(), 100);
    }
}
