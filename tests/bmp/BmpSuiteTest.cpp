// The reader against the bmpsuite corpus: good files must give the pixels
// Qt's own reader gives; questionable and bad ones must decode to the picture
// they carry, or fail with one of the reader's messages; none may crash.
#include "BmpHeader.h"
#include "BmpReader.h"
#include "BmpTestSupport.h"
#include "Failure.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

const QString SuiteDir = QStringLiteral(QUILLBOX_BMPSUITE_DIR);

#define SKIP_WITHOUT_CORPUS()                                                                      \
    if (!QDir(SuiteDir).exists())                                                                  \
    GTEST_SKIP() << "bmpsuite corpus not found at " << SuiteDir.toStdString()                      \
                 << "; set QUILLBOX_BMPSUITE_DIR to its folder"

QByteArray readSuiteFile(const QString& relative)
{
    QFile file(SuiteDir + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << relative.toStdString();
    return file.readAll();
}

QStringList suiteFiles(const QString& folder)
{
    QStringList names =
        QDir(SuiteDir + QLatin1Char('/') + folder).entryList({"*.bmp"}, QDir::Files);
    for (QString& name : names)
        name.prepend(folder + QLatin1Char('/'));
    return names;
}

bool isReaderMessage(const QString& outcome)
{
    return outcome == msg::bitmapNotValid() || outcome == msg::streamReadError() ||
           (outcome.startsWith("Bitmap of ") && outcome.endsWith(" pixels is too large"));
}

int channelAt(const Surface& s, int x, int y, int channel)
{
    return s.rowAddress(y)[3 * x + channel];
}

// How a questionable or bad file must come out.
enum class Check {
    Decodes,     // any picture of the declared size
    Same,        // the reference's pixels, each channel within `tolerance`
    ReachedPart, // the reference's pixels where decoded, black elsewhere, and some of each
    Fails,       // the given message
};

struct Expectation {
    const char* file;
    Check check;
    const char* reference = nullptr; // or the failure's message for Fails
    int tolerance = 0;
};

void checkExpectation(const Expectation& e)
{
    SCOPED_TRACE(e.file);
    const QByteArray data = readSuiteFile(QString::fromLatin1(e.file));
    if (e.check == Check::Fails) {
        EXPECT_EQ(outcomeOf(data), QString::fromUtf8(e.reference));
        return;
    }
    Surface picture;
    try {
        picture = decodeBmp(data);
    } catch (const Failure& failure) {
        ADD_FAILURE() << "failed: " << failure.message().toStdString();
        return;
    }
    ASSERT_GT(picture.width(), 0);
    if (e.check == Check::Decodes)
        return;
    const Surface reference = decodeBmp(readSuiteFile(QString::fromLatin1(e.reference)));
    ASSERT_EQ(picture.width(), reference.width());
    ASSERT_EQ(picture.height(), reference.height());
    int worst = 0, reached = 0, black = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t ours = rgbAt(picture, x, y), theirs = rgbAt(reference, x, y);
            if (e.check == Check::ReachedPart) {
                EXPECT_TRUE(ours == theirs || ours == 0) << "at " << x << ", " << y;
                (ours == theirs ? reached : black) += ours != theirs || theirs != 0;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                worst = std::max(
                    worst, std::abs(channelAt(picture, x, y, c) - channelAt(reference, x, y, c)));
        }
    }
    if (e.check == Check::ReachedPart) {
        EXPECT_GT(reached, 0);
        EXPECT_GT(black, 0);
    }
    EXPECT_LE(worst, e.tolerance);
}

} // namespace

TEST(BmpSuite, GoodFilesGiveTheSamePixelsAsQtsReader)
{
    SKIP_WITHOUT_CORPUS();
    const QStringList files = suiteFiles("g");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = readSuiteFile(name);
        const Surface ours = decodeBmp(data);
        QImageReader reader(SuiteDir + QLatin1Char('/') + name);
        const QImage qt = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(qt.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(ours.width(), qt.width());
        ASSERT_EQ(ours.height(), qt.height());

        // Qt widens a channel of fewer than 8 bits by shifting it left (a
        // 5-bit 31 becomes 248); we scale it to the full range (31 becomes
        // 255), as the pictures intend. For those channels the stored value
        // is recovered from Qt's pixel and scaled our way before comparing.
        const bmp::BmpHeader header =
            bmp::parseBmpHeader(reinterpret_cast<const uint8_t*>(data.constData()), data.size());
        const bool narrow = header.bitsPerPixel == 16;
        const bmp::ChannelMask* masks[3] = {&header.masks.blue, &header.masks.green,
                                            &header.masks.red};
        int mismatches = 0;
        for (int y = 0; y < qt.height() && mismatches < 5; ++y) {
            for (int x = 0; x < qt.width() && mismatches < 5; ++x) {
                const QRgb q = qt.pixel(x, y);
                int expected[3] = {qBlue(q), qGreen(q), qRed(q)};
                for (int c = 0; c < 3 && narrow; ++c) {
                    const bmp::ChannelMask& m = *masks[c];
                    if (m.bits > 0 && m.bits < 8)
                        expected[c] = m.extract(uint32_t(expected[c] >> (8 - m.bits)) << m.shift);
                }
                for (int c = 0; c < 3; ++c) {
                    if (channelAt(ours, x, y, c) != expected[c]) {
                        ++mismatches;
                        ADD_FAILURE() << "at " << x << ", " << y << " channel " << c << ": "
                                      << channelAt(ours, x, y, c) << " vs " << expected[c];
                    }
                }
            }
        }
    }
}

TEST(BmpSuite, QuestionableFilesDecodeOrFailWithTheReadersMessage)
{
    SKIP_WITHOUT_CORPUS();
    const char* notValid = "Bitmap image is not valid";
    const Expectation expectations[] = {
        {"q/pal1huffmsb.bmp", Check::Fails, notValid},    // OS/2 Huffman coding
        {"q/pal1p1.bmp", Check::Same, "g/pal1.bmp", 255}, // one palette entry
        {"q/pal2.bmp", Check::Decodes},
        {"q/pal2color.bmp", Check::Decodes},
        {"q/pal4rlecut.bmp", Check::ReachedPart, "g/pal4rle.bmp"},
        {"q/pal4rletrns.bmp", Check::ReachedPart, "g/pal4rle.bmp"},
        {"q/pal8offs.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2-hs.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2-sz.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2sp.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2v2-16.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2v2-40sz.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2v2-sz.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8os2v2.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8oversizepal.bmp", Check::Same, "g/pal8.bmp"},
        {"q/pal8rlecut.bmp", Check::ReachedPart, "g/pal8rle.bmp"},
        {"q/pal8rletrns.bmp", Check::ReachedPart, "g/pal8rle.bmp"},
        {"q/rgb16-231.bmp", Check::Decodes},
        {"q/rgb16-3103.bmp", Check::Decodes},
        {"q/rgb16faketrns.bmp", Check::Same, "g/rgb16.bmp"},
        {"q/rgb24jpeg.bmp", Check::Fails, notValid},
        {"q/rgb24largepal.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgb24lprof.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgb24png.bmp", Check::Fails, notValid},
        {"q/rgb24prof.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgb24prof2.bmp", Check::Decodes},         // other primaries; profiles are ignored
        {"q/rgb24rle24.bmp", Check::Fails, notValid}, // OS/2 RLE24 coding
        {"q/rgb32-111110.bmp", Check::Same, "g/rgb24.bmp", 1},
        {"q/rgb32-7187.bmp", Check::Same, "g/rgb24.bmp", 1},
        {"q/rgb32-xbgr.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgb32fakealpha.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgb32h52.bmp", Check::Same, "g/rgb24.bmp"},
        {"q/rgba16-1924.bmp", Check::Decodes},
        {"q/rgba16-4444.bmp", Check::Decodes},
        {"q/rgba16-5551.bmp", Check::Same, "g/rgb16.bmp"},
        {"q/rgba32-1.bmp", Check::Decodes},
        {"q/rgba32-1010102.bmp", Check::Same, "q/rgba32-1.bmp"},
        {"q/rgba32-2.bmp", Check::Same, "q/rgba32-1.bmp"},
        {"q/rgba32-61754.bmp", Check::Same, "q/rgba32-1.bmp", 4},
        {"q/rgba32-81284.bmp", Check::Same, "q/rgba32-1.bmp"},
        {"q/rgba32abf.bmp", Check::Same, "q/rgba32-1.bmp"},
        {"q/rgba32h56.bmp", Check::Same, "q/rgba32-1.bmp"},
        {"q/rgba64.bmp", Check::Fails, notValid},
    };
    for (const Expectation& e : expectations)
        checkExpectation(e);
}

TEST(BmpSuite, BadFilesFailWithTheReadersMessageOrGiveASensiblePicture)
{
    SKIP_WITHOUT_CORPUS();
    const char* notValid = "Bitmap image is not valid";
    const Expectation expectations[] = {
        {"b/badbitcount.bmp", Check::Fails, notValid},
        {"b/badbitssize.bmp", Check::Same, "g/pal1.bmp"}, // the image size field is not used
        {"b/baddens1.bmp", Check::Same, "g/pal1.bmp"},
        {"b/baddens2.bmp", Check::Same, "g/pal1.bmp"},
        {"b/badfilesize.bmp", Check::Same, "g/pal1.bmp"},
        {"b/badheadersize.bmp", Check::Fails, notValid},
        {"b/badpalettesize.bmp", Check::Same, "g/pal8.bmp"},
        {"b/badplanes.bmp", Check::Fails, notValid},
        {"b/badrle.bmp", Check::Decodes},
        {"b/badrle4.bmp", Check::Decodes},
        {"b/badrle4bis.bmp", Check::Decodes},
        {"b/badrle4ter.bmp", Check::Decodes},
        {"b/badrlebis.bmp", Check::Decodes},
        {"b/badrleter.bmp", Check::Decodes},
        {"b/badwidth.bmp", Check::Fails, notValid},
        {"b/pal8badindex.bmp", Check::ReachedPart, "g/pal8.bmp"}, // indices past the palette
        {"b/reallybig.bmp", Check::Fails, "Bitmap of 3000000 × 2000000 pixels is too large"},
        {"b/rgb16-880.bmp", Check::Decodes},
        {"b/rletopdown.bmp", Check::Fails, notValid},
        {"b/shortfile.bmp", Check::ReachedPart, "g/pal1.bmp"},
    };
    for (const Expectation& e : expectations)
        checkExpectation(e);
}

TEST(BmpSuite, EveryFileDecodesOrFailsWithTheReadersMessage)
{
    // Also files added to the corpus later, which the tables above do not name.
    SKIP_WITHOUT_CORPUS();
    for (const char* folder : {"g", "q", "b"}) {
        for (const QString& name : suiteFiles(QString::fromLatin1(folder))) {
            SCOPED_TRACE(name.toStdString());
            const QString outcome = outcomeOf(readSuiteFile(name));
            EXPECT_TRUE(outcome.startsWith("decoded") || isReaderMessage(outcome))
                << outcome.toStdString();
        }
    }
}

TEST(BmpSuite, DamagedCopiesOfTheFilesNeverHurt)
{
    // Every corpus file cut at each length through its headers and then in
    // steps through its palette and pixels, and every header byte set to values that push
    // fields to their limits: each copy must decode or fail with a message.
    // Width and height (bytes 18 to 25) are left alone: their limits are
    // tested on their own, and here they would only make legal pictures of
    // hundreds of megabytes.
    SKIP_WITHOUT_CORPUS();
    for (const char* folder : {"g", "q", "b"}) {
        for (const QString& name : suiteFiles(QString::fromLatin1(folder))) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray data = readSuiteFile(name);
            // The file and information headers and the masks that may follow.
            const uint32_t infoBytes =
                std::min<uint32_t>(124, qFromLittleEndian<uint32_t>(data.constData() + 14));
            const int headerEnd = int(std::min<qsizetype>(data.size(), 14 + infoBytes + 16));
            const auto expectSafe = [](const QByteArray& copy, const char* what, int at) {
                const QString outcome = outcomeOf(copy);
                EXPECT_TRUE(outcome.startsWith("decoded") || isReaderMessage(outcome))
                    << what << " " << at << ": " << outcome.toStdString();
            };
            for (int n = 0; n < data.size(); n += n < headerEnd ? 1 : 127)
                expectSafe(data.left(n), "cut at", n);
            for (int at = 0; at < headerEnd; ++at) {
                if (at >= 18 && at < 26)
                    continue;
                for (char value : {'\x00', '\x01', '\x80', '\xFF'}) {
                    QByteArray copy = data;
                    copy[at] = value;
                    expectSafe(copy, "byte set at", at);
                }
            }
        }
    }
}
