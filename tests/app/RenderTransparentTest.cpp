// Covers with a transparent background, as files: what a web page shows
// when it puts one over the colour the opaque cover had is that cover.

#include "CoverDecoding.h"
#include "RenderFixtures.h"
#include "TransparentBackground.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

class RenderTransparent : public RenderInFolder {};

const QStringList Settings = {
    "--caption",       "Прозрачный", "--top",          "16,38,84", "--bottom",       "96,150,204",
    "--shadow-length", "120",        "--shadow-angle", "40",       "--shadow-color", "20,30,60",
    "--mirror-length", "120",
};

struct Tally {
    int largestDifference = 0;
    int differentWhereWhole = 0; // pixels of alpha 0 or 255 that differ at all
    int clear = 0, partial = 0, opaque = 0;
};

// The transparent cover over the opaque cover's background, against the
// opaque cover. Column 0 of these covers holds nothing but the background.
Tally compared(const QImage& transparent, const QImage& opaque)
{
    Tally tally;
    for (int y = 0; y < opaque.height(); ++y) {
        const QRgb background = opaque.pixel(0, y);
        const uint8_t under[3] = {uint8_t(qRed(background)), uint8_t(qGreen(background)),
                                  uint8_t(qBlue(background))};
        const uint8_t* in = transparent.constScanLine(y);
        for (int x = 0; x < opaque.width(); ++x, in += 4) {
            const QRgb was = opaque.pixel(x, y);
            const int expected[3] = {qRed(was), qGreen(was), qBlue(was)};
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference =
                    std::max(difference,
                             std::abs(int(compositedSample(in[c], in[3], under[c])) - expected[c]));
            tally.largestDifference = std::max(tally.largestDifference, difference);
            const bool whole = in[3] == 0 || in[3] == 255;
            tally.differentWhereWhole += whole && difference != 0;
            (in[3] == 0 ? tally.clear : in[3] == 255 ? tally.opaque : tally.partial)++;
        }
    }
    return tally;
}

} // namespace

TEST_F(RenderTransparent, OverItsBackgroundThePngIsTheOpaqueCover)
{
    ASSERT_EQ(render(Settings + QStringList{"-o", "opaque.bmp"}).exitCode, 0);
    const RenderRun run =
        render(Settings + QStringList{"--background", "transparent", "-o", "clear.PNG"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage opaque(path("opaque.bmp"));
    const QImage transparent = decodedTransparentCover(readFile(path("clear.PNG")));
    ASSERT_FALSE(transparent.isNull());
    ASSERT_EQ(transparent.size(), opaque.size());
    EXPECT_TRUE(QImage(path("clear.PNG")).hasAlphaChannel());

    const Tally tally = compared(transparent, opaque);
    EXPECT_LE(tally.largestDifference, 1);
    EXPECT_EQ(tally.differentWhereWhole, 0);
    // The background is gone, the picture is whole, and the shadow, the
    // reflection and the edges of the text are in between.
    EXPECT_GT(tally.clear, opaque.width() * opaque.height() / 2);
    EXPECT_GT(tally.opaque, 100 * 100);
    EXPECT_GT(tally.partial, 1000);
}

TEST_F(RenderTransparent, WebpKeepsTheVisiblePixelsOfThePngAndAManifestAsksForIt)
{
    writeFile(path("m.json"), R"([
  {"output": "lossless.webp", "caption": "WebP", "background": "transparent"},
  {"output": "reference.png", "caption": "WebP", "background": "transparent"},
  {"output": "opaque.png", "caption": "WebP", "background": "opaque"}
])");
    const RenderRun run = render({"--manifest", "m.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage webp = decodedTransparentCover(readFile(path("lossless.webp")));
    const QImage png = decodedTransparentCover(readFile(path("reference.png")));
    ASSERT_EQ(webp.size(), png.size());
    int visibleDifferences = 0;
    for (int y = 0; y < png.height(); ++y) {
        const uint8_t* a = webp.constScanLine(y);
        const uint8_t* b = png.constScanLine(y);
        for (int x = 0; x < png.width(); ++x, a += 4, b += 4) {
            // A clear pixel shows nothing: its colour may be anything.
            visibleDifferences +=
                a[3] != b[3] || (b[3] != 0 && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]));
        }
    }
    EXPECT_EQ(visibleDifferences, 0);
    EXPECT_FALSE(QImage(path("opaque.png")).hasAlphaChannel());
}

TEST_F(RenderTransparent, TakesAtMostTwiceTheMemoryOfTheOpaqueCover)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    // Covers of 6000 x 6000, 103 MiB each: the compositions over black and
    // over white, the opaque one and the rows being written are never all
    // held at once.
    const QStringList size = {"--width", "6000", "--height", "6000", "--no-credit"};
    for (const char* format : {"png", "webp"}) {
        SCOPED_TRACE(format);
        const RenderRun opaque = render(size + QStringList{"--format", format, "-o", "o"});
        ASSERT_EQ(opaque.exitCode, 0) << opaque.err.toStdString();
        const RenderRun transparent = render(
            size + QStringList{"--format", format, "--background", "transparent", "-o", "t"});
        ASSERT_EQ(transparent.exitCode, 0) << transparent.err.toStdString();
        EXPECT_LE(transparent.peakBytes, 2 * opaque.peakBytes)
            << "opaque " << (opaque.peakBytes >> 20) << " MiB, transparent "
            << (transparent.peakBytes >> 20) << " MiB";
    }
}

TEST_F(RenderTransparent, ALossyWebpIsMadeAtItsQuality)
{
    for (const char* quality : {"5", "95"}) {
        const RenderRun run =
            render(Settings + QStringList{"--background", "transparent", "--quality", quality, "-o",
                                          QStringLiteral("q%1.webp").arg(quality)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    ASSERT_EQ(
        render(Settings + QStringList{"--background", "transparent", "-o", "exact.webp"}).exitCode,
        0);
    const QByteArray low = readFile(path("q5.webp")), high = readFile(path("q95.webp")),
                     exact = readFile(path("exact.webp"));
    // Lossy pictures keep their alpha apart from their colours; lossless ones
    // hold both in one image.
    for (const QByteArray& lossy : {low, high}) {
        EXPECT_TRUE(lossy.contains("VP8 "));
        EXPECT_FALSE(lossy.contains("VP8L"));
    }
    EXPECT_TRUE(exact.contains("VP8L"));
    EXPECT_LT(low.size(), high.size());
    const QImage decodedLow = decodedTransparentCover(low);
    const QImage decodedHigh = decodedTransparentCover(high);
    const QImage decodedExact = decodedTransparentCover(exact);
    ASSERT_EQ(decodedLow.size(), decodedExact.size());
    ASSERT_EQ(decodedHigh.size(), decodedExact.size());
    // The colours of the visible pixels stray further at the lower quality.
    const auto strayed = [&](const QImage& lossy) {
        qint64 sum = 0;
        for (int y = 0; y < lossy.height(); ++y) {
            const uint8_t* a = lossy.constScanLine(y);
            const uint8_t* b = decodedExact.constScanLine(y);
            for (int x = 0; x < lossy.width(); ++x, a += 4, b += 4)
                if (b[3] == 255)
                    for (int c = 0; c < 3; ++c)
                        sum += std::abs(int(a[c]) - int(b[c]));
        }
        return sum;
    };
    EXPECT_GT(strayed(decodedLow), 2 * strayed(decodedHigh));
}

TEST_F(RenderTransparent, ACoverOfNoWidthIsNamedByItsSize)
{
    // As the opaque cover names it.
    for (const char* background : {"opaque", "transparent"}) {
        SCOPED_TRACE(background);
        const RenderRun run =
            render({"--width", "0", "--height", "600", "--background", background, "-o", "c.png"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "A PNG cannot hold a cover of 0 × 600 pixels.\n");
    }
}
