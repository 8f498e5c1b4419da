/*
 * Encodes generated covers as BMP, PNG, JPEG and WebP and checks the result from outside:
 * signature, decoded pixels, stated size, repeatability, refused sizes and the mapping from names
 * to formats. bytesOf carries a cover through coverContent into memory; decodedCover turns those
 * bytes back into a surface, which is compared with the source exactly or by mean difference. The
 * size limits are tested one step earlier, at coverContent itself, and the name checks need no
 * pixels. Each test builds its own input, so they can run in any order.
 */
#include "CoverDecoding.h"
#include "CoverFile.h"
#include "CoverPngWriter.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// Checks here are EXPECTs, so after a failed write the bytes that did arrive are still returned
// and the caller's checks run too. An absent quality is passed on as absent, which is not the same
// as any number: see the WebP cases below.
QByteArray bytesOf(const Surface& cover, CoverFormat format, std::optional<int> quality = {})
{
    const FileContent content = coverContent(cover, format, quality);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(content.write(buffer));
    // The content states its size apart from the bytes it writes, so the two are held against each
    // other for every cover encoded here.
    EXPECT_EQ(bytes.size(), content.size);
    return bytes;
}

// Smooth ramps that a lossy encoder keeps close, with one hard edge.
Surface rampSurface(int32_t width, int32_t height)
{
    Surface surface(width, height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = surface.rowAddress(y);
        for (int32_t x = 0; x < width; ++x) {
            // The cast keeps the low eight bits: x = 85 gives 255, but x = 86 gives 258, stored as
            // 2. The 256-wide cover therefore has jumps in this channel as well.
            row[3 * x] = uint8_t(x * 3);
            row[3 * x + 1] = uint8_t(y * 5);
            // Integer division puts the edge of a 37-wide cover at x = 18; at width 1 it is at 0,
            // so the single pixel gets 220.
            row[3 * x + 2] = x < width / 2 ? 40 : 220;
        }
    }
    return surface;
}

} // namespace

// Every format by its first bytes and by what another reader decodes from it.
// Odd sizes catch row padding and strides; 1 × 1 the smallest cover.
TEST(CoverFormats, EachFormatDecodesToTheCoversPixels)
{
    struct Case {
        CoverFormat format;
        std::optional<int> quality;
        QByteArray magic;
        double tolerance; // mean difference per channel; 0: the same pixels
    };
    // WebP is listed twice because without a quality it must return the same pixels, while at 90
    // it may drift. JPEG has no exact case, only a tighter bound at quality 100.
    const Case cases[] = {
        {CoverFormat::Bmp, {}, "BM", 0},
        {CoverFormat::Png, {}, "\x89PNG\r\n\x1a\n", 0},
        {CoverFormat::WebP, {}, "RIFF", 0},
        {CoverFormat::Jpeg, {}, "\xff\xd8\xff", 6},
        {CoverFormat::Jpeg, 100, "\xff\xd8\xff", 3},
        {CoverFormat::WebP, 90, "RIFF", 10},
    };
    // At three bytes a pixel, a row of 37 takes 111 bytes, which is not a multiple of four.
    for (const auto& size : {QSize(1, 1), QSize(37, 23), QSize(256, 3)}) {
        for (const Case& c : cases) {
            // Lossless formats keep noise; lossy ones are measured on ramps.
            const Surface cover = c.tolerance == 0 ? patternSurface(size.width(), size.height())
                                                   : rampSurface(size.width(), size.height());
            // A quality of 0 in the trace means that none was given.
            SCOPED_TRACE(testing::Message() << coverFormatTitle(c.format).toStdString() << " at "
                                            << c.quality.value_or(0) << ", " << size.width()
                                            << " x " << size.height());
            const QByteArray bytes = bytesOf(cover, c.format, c.quality);
            EXPECT_TRUE(bytes.startsWith(c.magic));
            const Surface decoded = decodedCover(bytes);
            // The pixel comparison needs equal sizes, so a mismatch ends the whole test here.
            ASSERT_EQ(decoded.width(), cover.width());
            ASSERT_EQ(decoded.height(), cover.height());
            if (c.tolerance == 0)
                EXPECT_TRUE(samePixels(decoded, cover));
            else
                EXPECT_LE(meanDifference(decoded, cover), c.tolerance);
        }
    }
}

TEST(CoverFormats, LowerQualityMakesSmallerFiles)
{
    const Surface cover = patternSurface(200, 150);
    for (const CoverFormat format : {CoverFormat::Jpeg, CoverFormat::WebP}) {
        SCOPED_TRACE(coverFormatTitle(format).toStdString());
        // Both qualities are given outright, since a WebP without one would be lossless and not
        // comparable.
        EXPECT_LT(bytesOf(cover, format, 10).size(), bytesOf(cover, format, 95).size());
    }
    // A JPEG without a quality is one at the default quality.
    EXPECT_EQ(bytesOf(cover, CoverFormat::Jpeg), bytesOf(cover, CoverFormat::Jpeg, 92));
}

TEST(CoverFormats, PngIsTheSameBytesEveryTime)
{
    const Surface cover = patternSurface(301, 77);
    EXPECT_EQ(encodeCoverPng(cover), encodeCoverPng(cover));
}

// A size the format cannot hold fails before any byte is written.
TEST(CoverFormats, SizesAFormatCannotHoldFail)
{
    struct Case {
        CoverFormat format;
        int32_t width, height;
        const char* failure; // nullptr: written
    };
    // Limits are tested from both sides: a JPEG side of 65500 passes and 65501 fails, as do 16383
    // and 16384 for WebP. The 70000-wide PNG shows that JPEG's limit does not apply to it.
    const Case cases[] = {
        {CoverFormat::Bmp, 0, 5, nullptr},
        {CoverFormat::Png, 0, 5, "A PNG cannot hold a cover of 0 × 5 pixels"},
        {CoverFormat::Jpeg, 3, 0, "A JPEG cannot hold a cover of 3 × 0 pixels"},
        {CoverFormat::WebP, 0, 0, "A WebP cannot hold a cover of 0 × 0 pixels"},
        {CoverFormat::Jpeg, 65500, 1, nullptr},
        {CoverFormat::Jpeg, 65501, 1, "A JPEG cannot hold a cover of 65501 × 1 pixels"},
        {CoverFormat::WebP, 1, 16383, nullptr},
        {CoverFormat::WebP, 1, 16384, "A WebP cannot hold a cover of 1 × 16384 pixels"},
        {CoverFormat::Png, 70000, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << coverFormatTitle(c.format).toStdString() << " "
                                        << c.width << " x " << c.height);
        // Built outside the lambda, so that only a failure of coverContent can count as the
        // expected one.
        const Surface cover(c.width, c.height);
        const std::optional<QString> failure = failureOf([&] { coverContent(cover, c.format); });
        if (c.failure)
            EXPECT_EQ(failure, QString::fromUtf8(c.failure));
        else
            EXPECT_EQ(failure, std::nullopt);
    }
}

TEST(CoverFormats, NamesAndExtensions)
{
    struct Case {
        const char* name;
        std::optional<CoverFormat> byExtension;
        // What the window and the renderer write under the name.
        std::optional<CoverFormat> byName;
    };
    // Only the last path component counts, and a leading dot starts no extension. The two columns
    // differ just where there is no extension: byName then falls back to BMP, while an unknown or
    // empty one, as in "a.gif" or "a.", gives nothing in both.
    const Case cases[] = {
        {"a.bmp", CoverFormat::Bmp, CoverFormat::Bmp},
        {"a.BMP", CoverFormat::Bmp, CoverFormat::Bmp},
        {"a.png", CoverFormat::Png, CoverFormat::Png},
        {"dir.jpg/a.PnG", CoverFormat::Png, CoverFormat::Png},
        {"a.jpg", CoverFormat::Jpeg, CoverFormat::Jpeg},
        {"a.JPEG", CoverFormat::Jpeg, CoverFormat::Jpeg},
        {"a.WebP", CoverFormat::WebP, CoverFormat::WebP},
        {"a.png.txt", std::nullopt, std::nullopt},
        {"a.jpe", std::nullopt, std::nullopt},
        {"a.gif", std::nullopt, std::nullopt},
        {"Cover v1.2 final", std::nullopt, std::nullopt},
        {"a.", std::nullopt, std::nullopt},
        {"png", std::nullopt, CoverFormat::Bmp},
        {"cover", std::nullopt, CoverFormat::Bmp},
        {"/home/user/.hidden", std::nullopt, CoverFormat::Bmp},
        {"photos.2024/cover", std::nullopt, CoverFormat::Bmp},
        {"/dev/null", std::nullopt, CoverFormat::Bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coverFormatOfExtension(QString::fromUtf8(c.name)), c.byExtension);
        EXPECT_EQ(coverFormatOfName(QString::fromUtf8(c.name)), c.byName);
    }
    // Takes a bare format name in either case, without the dot.
    EXPECT_EQ(coverFormatNamed("JPG"), CoverFormat::Jpeg);
    EXPECT_EQ(coverFormatNamed("jpeg"), CoverFormat::Jpeg);
    EXPECT_EQ(coverFormatNamed("WEBP"), CoverFormat::WebP);
    EXPECT_EQ(coverFormatNamed(".png"), std::nullopt);
    EXPECT_EQ(coverFormatNamed("gif"), std::nullopt);
}
