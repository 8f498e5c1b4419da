/*
 * Runs the renderer as a process and reads back what it wrote, to pin how the format, quality and
 * name of an output are chosen. The reference for the pixels is a cover composed in this process,
 * or one the renderer itself wrote as a bitmap. Usage errors go through one helper that compares
 * the folder's listing before and after the run, so inputs and manifests have to be in place
 * before it is called. The output pattern functions and the PNG encoder are called directly,
 * without starting a process.
 */
#include "CoverBmpWriter.h"
#include "CoverDecoding.h"
#include "CoverPngWriter.h"
#include "JpegFixtures.h"
#include "OutputPattern.h"
#include "RenderFixtures.h"
#include "RenderJob.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with an empty folder. Within one
// test the files stay, which is why the loops below remove their outputs.
class RenderFormats : public RenderInFolder {
protected:
    // Subfolders and hidden files such as .cover are left out, and QDir sorts by name unless told
    // otherwise, so two listings can be compared as they are.
    QStringList written() const { return QDir(dir.path()).entryList(QDir::Files); }

    // A usage error: exit 2, one line on standard error holding every part of
    // `expected`, and no file written.
    void expectUsageError(const QStringList& args, const QStringList& expected) const
    {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Taken before the run, so pictures and manifests the test has put there count as old. The
        // comparison is by name alone: a file that was merely rewritten would not show.
        const QStringList before = written();
        const RenderRun run = render(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("quillbox-render: ")) << run.err.toStdString();
        // The count of line ends is what holds the message to one line; a second line of advice or
        // a usage text would fail here.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        for (const QString& part : expected)
            EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
        EXPECT_EQ(written(), before);
    }
};

// The sample's cover with a caption, composed in this process.
Surface sampleCover()
{
    // Apart from the caption the request keeps its defaults, as a command line does that gives
    // CaptionArgs and no other setting of the cover.
    RenderRequest request;
    request.fields.set(Field::Caption, QStringLiteral("Formats"));
    return composeCover(request, loadSamplePicture());
}

// The same text as in sampleCover(): the two must change together, or the pixel comparisons fail
// for a reason that is not the format.
const QStringList CaptionArgs = {"--caption", "Formats"};

// A photo-like picture: smooth shapes and a little grain, as a camera gives.
Surface photoPicture(int32_t width, int32_t height)
{
    Surface photo(width, height);
    // A fixed start makes the grain the same in each run, so the file sizes compared later do not
    // vary by chance.
    uint32_t grain = 12345;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = photo.rowAddress(y);
        for (int32_t x = 0; x < width; ++x) {
            grain = grain * 1103515245u + 12345u;
            // The product above wraps at 32 bits, as unsigned arithmetic may. The low bits of such
            // a generator repeat quickly, so the upper half is used: the remainder 0 to 8 becomes
            // a noise of -4 to 4.
            const double noise = double((grain >> 16) % 9) - 4.0;
            const double wave = std::sin(x / 37.0) * std::cos(y / 23.0) + std::sin((x + y) / 91.0);
            // The channels swing by 0.5, 1 and 1.5 times the wave. With a wave near 2 the third
            // reaches about 128 + 165 = 293, so the clamp has to come before the cast, which is
            // undefined for a double that does not fit.
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] =
                    uint8_t(std::clamp(128.0 + 55.0 * wave * (c + 1) / 2 + noise, 0.0, 255.0));
        }
    }
    return photo;
}

// Encodes through Qt's own writer with neither quality nor compression set, which gives the size
// that the last test measures against.
QByteArray qtDefaultPng(const Surface& cover)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(cover.image()));
    return png;
}

} // namespace

// Each extension, in any letter case, writes its format: the first bytes say
// which, and the pixels decode to the cover's (lossy formats within a bound).
TEST_F(RenderFormats, TheOutputsExtensionChoosesTheFormat)
{
    // Composed here and not read from a first run, so an error that all the renderer's outputs
    // share would still be seen.
    const Surface expected = sampleCover();
    struct Case {
        const char* output;
        QStringList more;
        QByteArray magic;
        double tolerance; // mean difference per channel; 0: the same pixels
    };
    // WebP without a quality must give back the same pixels; with one it is lossy and gets a
    // bound, as in q.webp. JPEG is lossy even at 100, so its tolerance shrinks to 2 but never
    // becomes 0.
    const Case cases[] = {
        {"c.bmp", {}, "BM", 0},
        {"c.BMP", {}, "BM", 0},
        {"c.png", {}, "\x89PNG", 0},
        {"c.Png", {}, "\x89PNG", 0},
        {"c.webp", {}, "RIFF", 0},
        {"c.WEBP", {}, "RIFF", 0},
        {"c.jpg", {}, "\xff\xd8\xff", 4},
        {"c.JPEG", {}, "\xff\xd8\xff", 4},
        {"c.jPeg", {"--quality", "100"}, "\xff\xd8\xff", 2},
        {"q.webp", {"--quality=80"}, "RIFF", 8},
        // --format names the format of another extension, and may repeat
        // the one the extension names, in any spelling.
        {"f.out", {"--format", "jpg", "--quality", "90"}, "\xff\xd8\xff", 4},
        {"f.gif", {"--format", "WebP"}, "RIFF", 0},
        {"f.PNG", {"--format", "png"}, "\x89PNG", 0},
        {"f.JPG", {"--format", "jpeg"}, "\xff\xd8\xff", 4},
        {"f.jpeg", {"--format", "JPG"}, "\xff\xd8\xff", 4},
        {"f.webp", {"--format=webp"}, "RIFF", 0},
        {"f.bmp", {"--format", "BMP"}, "BM", 0},
        // A name without an extension is the bitmap it always was.
        {"cover", {}, "BM", 0},
        {".cover", {}, "BM", 0},
        {"cover", {"--format", "png"}, "\x89PNG", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The case's own arguments go between the caption and the output. The assertion below ends
        // the whole test at the first failing run, as there would be no file to decode.
        const RenderRun run = render(CaptionArgs + c.more + QStringList{"-o", c.output});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray bytes = readFile(path(c.output));
        EXPECT_TRUE(bytes.startsWith(c.magic));
        const Surface decoded = decodedCover(bytes);
        if (c.tolerance == 0)
            EXPECT_TRUE(samePixels(decoded, expected));
        else
            EXPECT_LE(meanDifference(decoded, expected), c.tolerance);
        // The name "cover" comes twice, first as a bitmap and then as a PNG, and c.bmp and c.BMP
        // are one file where letter case does not count. Without the removal a case could read
        // what an earlier one left.
        QFile::remove(path(c.output));
    }
    // The bitmap is the 24-bit BMP of before, byte for byte.
    ASSERT_EQ(render(CaptionArgs + QStringList{"-o", "c.bmp"}).exitCode, 0);
    // Equal pixels would not be enough here: the header and the padding of the rows must match the
    // writer's too.
    EXPECT_TRUE(readFile(path("c.bmp")) == encodeCoverBmp(expected));
}

// A picture of saturated yellow and blue stripes, three pixels wide: a
// button's edges as a web page has them, finer than halved colour can keep.
QByteArray yellowStripesBmp()
{
    Surface picture(60, 48);
    for (int32_t y = 0; y < picture.height(); ++y) {
        uint8_t* row = picture.rowAddress(y);
        for (int32_t x = 0; x < picture.width(); ++x) {
            // Columns 0 to 2 are yellow, 3 to 5 blue, 6 to 8 yellow again; the width of 60 holds
            // ten stripes of each. An odd stripe width means that a 2 by 2 block of halved colour
            // often lies across an edge.
            const bool yellow = (x / 3) % 2 == 0;
            row[3 * x] = yellow ? 0 : 160;      // blue
            row[3 * x + 1] = yellow ? 255 : 40; // green
            row[3 * x + 2] = yellow ? 255 : 0;  // red
        }
    }
    return encodeCoverBmp(picture);
}

// The mean difference per channel over the pixels that are pure yellow in
// `exact`.
double yellowError(const Surface& decoded, const Surface& exact)
{
    double sum = 0;
    qint64 count = 0;
    for (int32_t y = 0; y < exact.height(); ++y) {
        // The loops run over the size of `exact`, so `decoded` must be at least as large.
        const uint8_t* want = exact.rowAddress(y);
        const uint8_t* got = decoded.rowAddress(y);
        for (int32_t x = 0; x < exact.width(); ++x) {
            // An exact match in blue, green, red order. Pixels that composing has blended with a
            // neighbour are passed over, so what is measured is the loss of the encoding.
            if (want[3 * x] != 0 || want[3 * x + 1] != 255 || want[3 * x + 2] != 255)
                continue;
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(got[3 * x + c]) - int(want[3 * x + c]));
            count += 3;
        }
    }
    // Without a pure yellow pixel the result is -1, which no mean of absolute differences can be,
    // and nothing is divided by zero.
    return count == 0 ? -1 : sum / double(count);
}

// From quality 90 up, the default 92 among them, a JPEG keeps its colour at
// full resolution (4:4:4) and a saturated colour stays itself; below 90 its
// colour is halved both ways (4:2:0), for a smaller file.
TEST_F(RenderFormats, AJpegKeepsFullColourFromQuality90Up)
{
    writeFile(path("stripes.bmp"), yellowStripesBmp());
    // Shared by the bitmap and the JPEGs, so that they show the same cover and differ in their
    // encoding alone.
    const QStringList settings = {"--no-credit", "stripes.bmp"};
    ASSERT_EQ(render(settings + QStringList{"-o", "exact.bmp"}).exitCode, 0);
    const Surface exact = decodedCover(readFile(path("exact.bmp")));
    // Horizontal by vertical sampling factors of the three components, brightness first. In the
    // halved form brightness has 2x2 samples where each colour component has one, so four pixels
    // share a colour.
    const QString full = "1x1 1x1 1x1";
    const QString halved = "2x2 1x1 1x1";
    // The pair 90 and 89 pins the edge of the rule, and the empty entry stands for the default
    // quality.
    const struct {
        QStringList quality;
        QString sampling;
    } cases[] = {
        {{}, full},
        {{"--quality", "100"}, full},
        {{"--quality", "92"}, full},
        {{"--quality", "90"}, full},
        {{"--quality", "89"}, halved},
        {{"--quality", "50"}, halved},
        {{"--quality", "1"}, halved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality.join(' ').toStdString());
        const RenderRun run = render(settings + c.quality + QStringList{"-o", "c.jpg"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray jpeg = readFile(path("c.jpg"));
        // Checked in two ways: the factors say what the file declares, and the yellow error shows
        // that the pixels bear it out.
        EXPECT_EQ(samplingFactors(jpeg), c.sampling);
        const double error = yellowError(decodedCover(jpeg), exact);
        // Full colour is within 1 per channel at 90 (halved: about 38, pale
        // yellow), so the bound sees what halving does.
        if (c.sampling == full)
            EXPECT_LE(error, 2.0);
        else
            EXPECT_GT(error, 20.0);
    }
}

// Without -o the cover is cover.bmp, or named after the format asked for.
TEST_F(RenderFormats, TheDefaultOutputTakesTheExtensionOfTheFormatAskedFor)
{
    // Both spellings, jpg and jpeg, lead to the one extension .jpg, and the letter case of the
    // format does not reach the file name.
    const struct {
        QStringList args;
        const char* output;
        QByteArray magic;
    } cases[] = {
        {{}, "cover.bmp", "BM"},
        {{"--format", "bmp"}, "cover.bmp", "BM"},
        {{"--format", "PNG"}, "cover.png", "\x89PNG"},
        {{"--format=jpeg"}, "cover.jpg", "\xff\xd8\xff"},
        {{"--format", "jpg", "--quality", "70"}, "cover.jpg", "\xff\xd8\xff"},
        {{"--format", "webp"}, "cover.webp", "RIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderRun run = render(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The listing must hold this one name, so a second file beside the cover would fail, and
        // so would an output left over from the previous case.
        EXPECT_EQ(written(), QStringList{c.output});
        EXPECT_TRUE(readFile(path(c.output)).startsWith(c.magic));
        QFile::remove(path(c.output));
    }
}

// A dash has no extension to go by, so the format has to come from --format or fall back to the
// bitmap. Once WebP is named a quality is accepted too; the next test has the same quality refused
// without it.
TEST_F(RenderFormats, StandardOutputIsABitmapUnlessAFormatIsNamed)
{
    const RenderRun bmp = render({"-o", "-"});
    ASSERT_EQ(bmp.exitCode, 0);
    EXPECT_TRUE(bmp.out.startsWith("BM"));
    const RenderRun webp = render({"-o", "-", "--format", "webp", "--quality", "50"});
    ASSERT_EQ(webp.exitCode, 0) << webp.err.toStdString();
    EXPECT_TRUE(webp.out.startsWith("RIFF"));
}

TEST_F(RenderFormats, OutputsAndQualitiesThatCannotBeWrittenAreUsageErrors)
{
    // The file holds a bitmap despite its name; what matters is the second dot. {name} drops the
    // last extension and gives a.b, whose remaining extension b names no known format.
    writeFile(path("a.b.jpg"), pictureBmp());
    const QString known = ".bmp, .png, .jpg, .jpeg, .webp";
    // The patterns are judged after expansion: {name}.Jpeg without a picture is reported as
    // sample.Jpeg. The last case holds two mistakes, a quality for a bitmap and a format against
    // the extension, and expects the second to be the one reported.
    const struct {
        QStringList args;
        QStringList expected;
    } cases[] = {
        {{"-o", "cover.txt"}, {"cover.txt", known}},
        {{"-o", "cover.gif"}, {"cover.gif", known}},
        {{"-o", "c.png.gz"}, {"c.png.gz", known}},
        {{"-o", "c.jpe", "--quality", "50"}, {"c.jpe", known}},
        // The name the pattern gives is the one that counts.
        {{"-o", "{name}", "a.b.jpg"}, {"a.b", known}},
        {{"--quality", "0"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality", "101", "-o", "c.jpg"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality=", "-o", "c.jpg"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality", "9x", "-o", "c.jpg"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality", "50.5", "-o", "c.jpg"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality", "-o", "c.jpg"}, {"--quality takes a whole number from 1 to 100"}},
        {{"--quality", "50", "-o", "c.png"}, {"--quality is for JPEG and WebP, not PNG", "c.png"}},
        {{"--quality", "50", "-o", "c.bmp"}, {"--quality is for JPEG and WebP, not BMP"}},
        {{"--quality", "50", "-o", "c.out", "--format", "png"}, {"not PNG"}},
        {{"--quality", "50", "-o", "-"}, {"not BMP"}},
        {{"--format", "gif"}, {"--format takes bmp, png, jpeg or webp"}},
        {{"--background", "transparent", "-o", "c.bmp"},
         {"a transparent background needs a PNG or WebP output, not BMP", "c.bmp"}},
        {{"--background", "transparent", "-o", "c.jpeg"}, {"not JPEG"}},
        {{"--background", "transparent", "-o", "c.out", "--format", "jpg"}, {"not JPEG"}},
        {{"--background", "transparent", "-o", "-"}, {"not BMP"}},
        {{"--background", "clear", "-o", "c.png"}, {"--background takes opaque or transparent"}},
        // --format that contradicts the extension: either would be wrong.
        {{"--format", "png", "-o", "cover.jpg"},
         {"--format asks for PNG, but the extension of the output cover.jpg names JPEG"}},
        {{"-o", "c.webp", "--format=bmp"}, {"BMP", "c.webp", "WebP"}},
        {{"--format", "jpeg", "-o", "C.PNG"}, {"JPEG", "C.PNG", "names PNG"}},
        {{"--format", "webp", "-o", "{name}.Jpeg"}, {"WebP", "sample.Jpeg", "names JPEG"}},
        {{"--format", "bmp", "-o", "c.jpg", "--quality", "50"}, {"--format asks for BMP"}},
    };
    for (const auto& c : cases)
        expectUsageError(c.args, c.expected);
}

TEST_F(RenderFormats, AManifestNamesFormatAndQualityPerCover)
{
    // The quality may be a number or a string, as 40 and "70" show. The entries after b.webp give
    // none, and c.webp must come out lossless, so a quality does not carry over from one entry to
    // the next.
    writeFile(path("m.json"), R"([
  {"output": "a.out", "format": "jpeg", "quality": 40},
  {"output": "b.webp", "quality": "70"},
  {"output": "c.webp"},
  {"output": "d.JPG"}
])");
    const RenderRun run = render({"--manifest", "m.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The same settings on the command line must give the same bytes as the manifest. The outputs
    // have names of their own, a.jpg and b2.webp, so that they do not overwrite the files they are
    // compared with.
    ASSERT_EQ(render({"--quality", "40", "-o", "a.jpg"}).exitCode, 0);
    EXPECT_TRUE(readFile(path("a.out")) == readFile(path("a.jpg")));
    ASSERT_EQ(render({"--quality", "70", "-o", "b2.webp"}).exitCode, 0);
    EXPECT_TRUE(readFile(path("b.webp")) == readFile(path("b2.webp")));
    EXPECT_TRUE(samePixels(decodedCover(readFile(path("c.webp"))),
                           composeCover(RenderRequest{}, loadSamplePicture())));
    EXPECT_TRUE(readFile(path("d.JPG")).startsWith("\xff\xd8\xff"));

    // A value that is wrong by itself is reported by entry and key. Settings that clash, or an
    // output with an unknown extension, are reported by cover number and picture name. In the last
    // case the first entry is fine, yet a.bmp must not appear: all the covers are checked before
    // one is written.
    const struct {
        QByteArray manifest;
        QString problem;
    } mistakes[] = {
        {R"([{"output": "a.jpg", "quality": 0}])",
         R"(m.json: entry 1, key "quality": --quality takes a whole number from 1 to 100)"},
        {R"([{"output": "a.jpg"}, {"output": "b.png", "quality": 60}])",
         "m.json: cover 2 (sample): --quality is for JPEG and WebP, not PNG"},
        {R"([{"output": "a.txt"}])", "m.json: cover 1 (sample): the output "},
        {R"([{"output": "a.jpg", "format": "tiff"}])",
         R"(m.json: entry 1, key "format": --format takes bmp, png, jpeg or webp)"},
        {R"([{"output": "{index:3}.jpg"}])", R"(m.json: entry 1, key "output": {index:3})"},
        {R"([{"output": "a.bmp"}, {"format": "png", "output": "b.jpg"}])",
         "m.json: cover 2 (sample): --format asks for PNG, but the extension of the output " +
             path("b.jpg") + " names JPEG"},
    };
    for (const auto& m : mistakes) {
        // Overwrites the previous manifest, so the folder's listing is the same for the helper
        // before and after.
        writeFile(path("m.json"), m.manifest);
        expectUsageError({"--manifest", "m.json"}, {m.problem});
    }
    // The format the command line asks for is every entry's.
    writeFile(path("m.json"), R"([{"output": "a.out"}, {"output": "b.webp"}])");
    // The first entry passes, because .out names no format that PNG could contradict; the second
    // fails on .webp, so the error has to name cover 2.
    expectUsageError({"--format", "png", "--manifest", "m.json"},
                     {"m.json: cover 2 (sample): --format asks for PNG", "names WebP"});
}

TEST(OutputPattern, IndexPaddedWithZeros)
{
    // The number after the zero is a least width: 7 at width 3 becomes 007, while 1234 keeps its
    // four digits. Width 1 therefore gives the same as plain {index}.
    const struct {
        const char* pattern;
        int index;
        const char* expanded;
    } cases[] = {
        {"{index:03}.png", 7, "007.png"},
        {"{index:03}.png", 1234, "1234.png"}, // never cut
        {"{index:01}-{index}.png", 12, "12-12.png"},
        {"{index:020}", 5, "00000000000000000005"},
        {"{name}-{index:02}.bmp", 3, "shot-03.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // An empty problem means that the pattern is accepted. The padded form must count as a
        // placeholder as well, not just expand.
        EXPECT_EQ(outputPatternProblem(c.pattern), QString());
        EXPECT_TRUE(holdsCoverPlaceholder(c.pattern));
        EXPECT_EQ(expandOutputPattern(c.pattern, "shot", c.index), c.expanded);
    }
    // A picture's name holding a placeholder is taken as it is.
    EXPECT_EQ(expandOutputPattern("{name}.bmp", "{index:03}", 3), "{index:03}.bmp");
}

TEST(OutputPattern, AnIndexWidthIsAZeroThenOneToTwentyInOneOrTwoDigits)
{
    // Every width of up to four characters of digits and others, and digits
    // that are not ASCII: exactly "0N" with N from 1 to 20, written in one or
    // two digits, pads the index to N; any other is refused by name.
    QSet<QString> accepted;
    // Widths 1 to 9 have two spellings, as 3 has 03 and 003, and from 10 on there is one, as 010.
    // With 20 as the largest width that makes 20 + 9 = 29 accepted strings.
    for (int n = 1; n <= MaxIndexDigits; ++n) {
        accepted << QStringLiteral("0%1").arg(n);
        if (n < 10)
            accepted << QStringLiteral("00%1").arg(n);
    }
    const QString characters = QStringLiteral("0123456789x -");
    QStringList widths{QString()};
    // The list feeds itself: the string at `from` is extended by each of the 13 characters, so all
    // strings of one length come before the next length. It stops at 1 + 13 + 169 + 2197 + 28561 =
    // 30941, when the last string of three characters has been extended, and holds no string
    // twice.
    for (qsizetype from = 0; widths.size() < 1 + 13 + 13 * 13 + 13 * 13 * 13 + 13 * 13 * 13 * 13;
         ++from) {
        for (const QChar c : characters)
            widths << widths[from] + c;
    }
    // Digits three in Arabic-Indic and in fullwidth form, and an Arabic-Indic zero. Unicode counts
    // them as digits, so a check by QChar::isDigit would let them through.
    widths << QStringLiteral("0\u0663") << QStringLiteral("0\uFF13")
           << QStringLiteral("\u0660\u0663");
    int acceptedSeen = 0;
    for (const QString& width : std::as_const(widths)) {
        const QString field = QStringLiteral("{index:%1}").arg(width);
        const QString problem = outputPatternProblem(field + QStringLiteral(".bmp"));
        if (accepted.contains(width)) {
            ++acceptedSeen;
            EXPECT_EQ(problem, QString()) << field.toStdString();
            // mid(1) drops the leading zero that marks the padding: 003 leaves 03, read in base 10
            // as 3, and index 7 must come out as 007.
            EXPECT_EQ(expandOutputPattern(field, QString(), 7),
                      QStringLiteral("%1").arg(7, width.mid(1).toInt(), 10, QLatin1Char('0')))
                << field.toStdString();
        } else {
            EXPECT_EQ(problem, field + QStringLiteral(" in the output is not {index} nor "
                                                      "{index:0N} with N from 1 to 20, as in "
                                                      "{index:03}"))
                << field.toStdString();
        }
    }
    // Guards the generator of the strings: if an accepted width were never produced, the loop
    // above would pass without having tried it.
    EXPECT_EQ(acceptedSeen, accepted.size());
}

TEST(OutputPattern, AWordInBracesThatIsNoFieldIsRefusedByName)
{
    // A word that begins with a letter, alone between braces (blanks
    // around it allowed) or before a colon, is taken for a field.
    const QString fields = QStringLiteral(" in the output is not a field; the fields are {name}, "
                                          "{index} and {index:0N}, as in {index:03}");
    // Letter case counts, so {Name} is refused, and a letter need not be ASCII. A width belongs to
    // the index alone, so {name:03} is refused, and valid fields beside a wrong one do not save
    // it. The message quotes the field as written, blanks included.
    const struct {
        const char* pattern;
        const char* named;
    } misspelt[] = {
        {"p-{nmae}.png", "{nmae}"},
        {"{Name}.png", "{Name}"},
        {"{NAME}.png", "{NAME}"},
        {"{idx}.png", "{idx}"},
        {"{names}.png", "{names}"},
        {"{ name }.png", "{ name }"},
        {"{name }.png", "{name }"},
        {"{file-name}.png", "{file-name}"},
        {"{file_name2}.png", "{file_name2}"},
        {"{имя}.png", "{имя}"},
        {"{name:03}.png", "{name:03}"},
        {"{indx:03}.png", "{indx:03}"},
        {"{index :03}.png", "{index :03}"},
        {"ok-{name}-{index}-{nmae}.png", "{nmae}"},
        {"{title}{name}.png", "{title}"},
        {"covers/{draft}/{name}.png", "{draft}"},
    };
    for (const auto& c : misspelt) {
        SCOPED_TRACE(c.pattern);
        // Both strings go through fromUtf8 because one of the patterns is in Cyrillic.
        EXPECT_EQ(outputPatternProblem(QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.named) + fields);
    }
    // Any other brace is the name's own, as it always was.
    const struct {
        // Here the braces hold nothing, a word that starts with no letter, more than one word or a
        // comma, or they are not closed. In {{name}} the inner field is still expanded and the
        // outer braces stay, which gives {shot}.
        const char* pattern;
        const char* expanded;
    } literal[] = {
        {"{}.png", "{}.png"},
        {"{ }.png", "{ }.png"},
        {"a{b.png", "a{b.png"},
        {"a}b.png", "a}b.png"},
        {"}{.png", "}{.png"},
        {"{1}.png", "{1}.png"},
        {"{2026}-{name}.png", "{2026}-shot.png"},
        {"{my cover}.png", "{my cover}.png"},
        {"{_x}.png", "{_x}.png"},
        {"{-}.png", "{-}.png"},
        {"{name.png", "{name.png"},
        {"{nmae.png", "{nmae.png"},
        {"{{name}}.png", "{shot}.png"},
        {"{name}{.png", "shot{.png"},
        {"{a,b}.png", "{a,b}.png"},
    };
    for (const auto& c : literal) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(outputPatternProblem(c.pattern), QString());
        EXPECT_EQ(expandOutputPattern(c.pattern, "shot", 4), c.expanded);
    }
}

TEST_F(RenderFormats, AMisspeltFieldIsAUsageErrorAndOtherBracesStayInTheName)
{
    writeFile(path("p.bmp"), pictureBmp(1));
    // Once with the sample and once with two pictures: the misspelt field must be what is reported
    // in both cases.
    for (const QStringList& pictures : {QStringList(), QStringList{"p.bmp", "p.bmp"}})
        expectUsageError(QStringList{"-o", "p-{nmae}.png"} + pictures,
                         {"{nmae} in the output is not a field", "{name}", "{index}"});
    // The first entry is valid, and the helper sees to it that a.png is not written before the
    // second is refused.
    writeFile(path("m.json"), R"([{"output": "a.png"}, {"output": "b-{Name}.png"}])");
    expectUsageError({"--manifest", "m.json"},
                     {R"(m.json: entry 2, key "output": {Name} in the output is not a field)"});
    // Leaves p.bmp alone in the folder, which the count of two files below relies on: the picture
    // and the one cover.
    QFile::remove(path("m.json"));

    for (const char* name : {"{}.png", "a{b.png", "}{.png", "{1}.png", "{my cover}.png"}) {
        SCOPED_TRACE(name);
        const RenderRun run = render({"-o", name});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QFile::exists(path(name)));
        // Together with the check above, this shows that the cover went to the literal name and
        // that nothing was written under another.
        EXPECT_EQ(written().size(), 2);
        QFile::remove(path(name));
    }
}

TEST_F(RenderFormats, PaddedIndexNamesEachCoverAndAMalformedOneIsAUsageError)
{
    writeFile(path("p.bmp"), pictureBmp(1));
    // Giving one picture twice makes two covers, and the index counts from 1, so the names are
    // c001 and c002.
    const RenderRun run = render({"-o", "c{index:03}.png", "p.bmp", "p.bmp"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(written(), (QStringList{"c001.png", "c002.png", "p.bmp"}));

    // Once {index: has begun, the field must be complete: {index:03.bmp is refused for its missing
    // brace, while the unclosed {name.png of the test above stays literal. 021 is one past the
    // largest width, and in the last pattern a valid {index} does not excuse the second field.
    for (const char* pattern : {"{index:}.bmp", "{index:3}.bmp", "{index:0}.bmp", "{index:00}.bmp",
                                "{index:0x}.bmp", "{index:03.bmp", "{index:021}.bmp",
                                "{index: 03}.bmp", "{index:-3}.bmp", "a{index}{index:3x}.bmp"}) {
        expectUsageError({"-o", pattern, "p.bmp", "p.bmp"}, {"{index:", "{index:03}"});
        // The same without pictures, so the pattern is also checked when a single cover is made
        // and no index is needed to tell outputs apart.
        expectUsageError({"-o", pattern}, {"{index:"});
    }
}

// A fast PNG, yet not much larger than libpng's at Qt's default level, on
// covers as they come: the sample's flat colours and a photo.
TEST(RenderPng, FilesAreAtMostASeventhLargerThanQtsDefault)
{
    const Surface photo = photoPicture(640, 480);
    // Flat colours and grain strain a compressor in opposite ways, so a setting that suits one
    // kind of cover alone would fail on the other.
    const Surface covers[] = {sampleCover(), composeCover(RenderRequest{}, Surface(photo))};
    for (const Surface& cover : covers) {
        const qint64 ours = encodeCoverPng(cover).size();
        const qint64 qts = qtDefaultPng(cover).size();
        SCOPED_TRACE(testing::Message() << "ours " << ours << ", Qt's " << qts);
        // The sizes are compared as a ratio: against 100,000 bytes from Qt, 114,000 would pass and
        // 116,000 would fail.
        EXPECT_LE(double(ours), 1.15 * double(qts));
    }
}
